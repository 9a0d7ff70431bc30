/*
 * Works out both test hashes with FileHasher, and falls back to the MD5 of the path text whenever
 * the digest is not readable.
 */
#include "tests/support/file_md5.h"

#include "duplicates/core/file_hashing.h"

namespace vantorel::testing {

std::string calculate_md5(const NativeString& path) {
    const FileDigest digest = FileHasher().full(path);
    return digest.readable ? detail::hex_text(digest.md5) : path_text_md5(path);
}

std::string calculate_quick_md5(const NativeString& path, std::uint64_t file_size) {
    const FileDigest digest = FileHasher().quick(path, file_size);
    if (!digest.readable) {
        return path_text_md5(path);
    }
    const std::string text = detail::hex_text(digest.md5);
    // Only hashes at or above kQuickHashLimit get kQuickHashPrefix, so a small file's quick hash
    // equals its full one.
    return file_size < kQuickHashLimit ? text : kQuickHashPrefix + text;
}

}  // namespace vantorel::testing
