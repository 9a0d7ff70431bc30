#pragma once
// The key a duplicate search gives a file's content as it learns it.

#include <cstdint>
#include <cstring>
#include <functional>

#include "duplicates/core/file_hashing.h"

namespace vantorel {

// What the search knows of a file's content: nothing yet, the MD5 of all its
// bytes or of the first MiB of a large file, or the class of files its bytes
// were compared equal with. Files with equal keys have the same content (up
// to the MiB, for a head digest); a class is its own proof, so its key is a
// number of the search's, never a digest.
struct ContentKey {
    enum class Kind : std::uint8_t { none, md5, md5_head, compared };
    Kind kind = Kind::none;
    Md5Digest value{};

    static ContentKey digest(Kind kind, const Md5Digest& md5) { return {kind, md5}; }
    static ContentKey compared_class(std::uint64_t number) {
        ContentKey key{Kind::compared, {}};
        std::memcpy(key.value.data(), &number, sizeof number);
        return key;
    }
    bool known() const { return kind != Kind::none; }
    friend bool operator==(const ContentKey&, const ContentKey&) = default;
};

struct ContentKeyHash {
    std::size_t operator()(const ContentKey& key) const noexcept {
        std::uint64_t head = 0;
        std::memcpy(&head, key.value.data(), sizeof head);
        return std::hash<std::uint64_t>{}(head ^ static_cast<std::uint64_t>(key.kind));
    }
};

}  // namespace vantorel
