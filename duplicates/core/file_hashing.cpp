#include "duplicates/core/file_hashing.h"

#include <algorithm>
#include <limits>

#include "platform/file_reader.h"

namespace vantorel {

std::string path_text_md5(const NativeString& path) {
    return md5_hex(display_text(path));
}

FileHasher::FileHasher(std::size_t buffer_size) : buffer_(buffer_size) {}

FileDigest FileHasher::digest(const NativeString& path, std::uint64_t limit) {
    FileDigest result;
    std::optional<FileReader> reader = FileReader::open(path);
    if (!reader) {
        result.text = path_text_md5(path);
        return result;
    }
    std::uint64_t left = limit;
    for (;;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer_.size()));
        if (want == 0) {
            break;
        }
        const std::optional<std::size_t> got = reader->read(std::span(buffer_.data(), want));
        if (!got) {
            (void)md5_.hex_digest();  // drops the partial message
            result.text = path_text_md5(path);
            return result;
        }
        bytes_read_ += *got;
        bytes_hashed_ += *got;
        md5_.update(std::span(buffer_.data(), *got));
        left -= *got;
        if (*got < want) {
            break;  // the end of the file
        }
    }
    result.text = md5_.hex_digest();
    result.readable = true;
    result.identity = reader->identity();
    return result;
}

FileDigest FileHasher::full(const NativeString& path) {
    return digest(path, std::numeric_limits<std::uint64_t>::max());
}

FileDigest FileHasher::quick(const NativeString& path, std::uint64_t file_size) {
    if (file_size < kQuickHashLimit) {
        return full(path);
    }
    FileDigest result = digest(path, kQuickHashBytes);
    if (result.readable) {
        result.text = kQuickHashPrefix + result.text;
    }
    return result;
}

FilePrefix FileHasher::read_prefix(const NativeString& path, std::size_t probe_size) {
    FilePrefix prefix;
    probe_length_ = 0;
    std::optional<FileReader> reader = FileReader::open(path);
    if (!reader) {
        return prefix;
    }
    const std::size_t want = std::min(probe_size, buffer_.size());
    const std::optional<std::size_t> got = reader->read(std::span(buffer_.data(), want));
    if (!got) {
        return prefix;
    }
    bytes_read_ += *got;
    probe_length_ = *got;
    prefix.readable = true;
    prefix.size = reader->size();
    prefix.identity = reader->identity();
    return prefix;
}

std::string calculate_md5(const NativeString& path) {
    return FileHasher().full(path).text;
}

std::string calculate_quick_md5(const NativeString& path, std::uint64_t file_size) {
    return FileHasher().quick(path, file_size).text;
}

}  // namespace vantorel
