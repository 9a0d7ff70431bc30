#include "duplicates/core/delete_check.h"

#include <algorithm>
#include <vector>

#include "duplicates/core/duplicate_texts.h"
#include "platform/file_reader.h"

namespace vantorel {
namespace {

constexpr std::size_t kCompareChunk = 64 * 1024;

bool same_bytes(FileReader& a, FileReader& b) {
    std::vector<std::byte> left(kCompareChunk), right(kCompareChunk);
    for (;;) {
        const std::optional<std::size_t> got_left = a.read(left);
        const std::optional<std::size_t> got_right = b.read(right);
        if (!got_left || !got_right || *got_left != *got_right ||
            !std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(*got_left),
                        right.begin())) {
            return false;
        }
        if (*got_left < kCompareChunk) {
            return true;
        }
    }
}

}  // namespace

std::optional<std::string> check_duplicate_delete(const DuplicateGroup& group,
                                                  const FileRecord& member) {
    const std::optional<FileReader> current = FileReader::open(member.path);
    if (!current || current->size() != member.size) {
        return std::string(texts::kMemberChanged);
    }
    const FileIdentity identity = current->identity();
    for (const RecordPtr& other : group.members) {
        if (other->path == member.path) {
            continue;
        }
        std::optional<FileReader> copy = FileReader::open(other->path);
        if (!copy || copy->identity() == identity || copy->size() != member.size) {
            continue;
        }
        std::optional<FileReader> original = FileReader::open(member.path);
        if (original && same_bytes(*original, *copy)) {
            return std::nullopt;
        }
    }
    return std::string(texts::kNoOtherCopy);
}

}  // namespace vantorel
