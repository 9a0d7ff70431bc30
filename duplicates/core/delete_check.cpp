#include "duplicates/core/delete_check.h"

#include <algorithm>
#include <vector>

#include "duplicates/core/duplicate_texts.h"
#include "platform/file_reader.h"
#include "platform/file_status.h"

namespace vantorel {
namespace {

constexpr std::size_t kCompareChunk = 64 * 1024;

bool same_bytes(FileReader& a, FileReader& b, const std::stop_token& stop) {
    std::vector<std::byte> left(kCompareChunk), right(kCompareChunk);
    while (!stop.stop_requested()) {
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
    return false;
}

// The member's stamp from the search, if the group has it.
const FileStamp* stamp_at(const DuplicateGroup& group, std::size_t i) {
    return i < group.stamps.size() ? &group.stamps[i] : nullptr;
}

bool still_as_read(const DuplicateGroup& group, std::size_t i) {
    const FileStamp* then = stamp_at(group, i);
    return then != nullptr && file_stamp(group.members[i]->path()) == *then;
}

}  // namespace

bool unchanged_since_search(const DuplicateGroup& group, const FileRecord& member) {
    const auto found = std::ranges::find_if(
        group.members, [&](const RecordPtr& m) { return m->path() == member.path(); });
    const auto i = static_cast<std::size_t>(found - group.members.begin());
    if (found == group.members.end() || !still_as_read(group, i)) {
        return false;
    }
    for (std::size_t j = 0; j < group.members.size(); ++j) {
        const FileStamp* other = stamp_at(group, j);
        if (j != i && other != nullptr && other->identity != group.stamps[i].identity &&
            still_as_read(group, j)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> check_duplicate_delete(const DuplicateGroup& group,
                                                  const FileRecord& member, std::stop_token stop) {
    const std::optional<FileReader> current = FileReader::open(member.path());
    if (!current || current->size() != member.size) {
        return std::string(texts::kMemberChanged);
    }
    const FileIdentity identity = current->identity();
    for (const RecordPtr& other : group.members) {
        if (other->path() == member.path()) {
            continue;
        }
        std::optional<FileReader> copy = FileReader::open(other->path());
        if (!copy || copy->identity() == identity || copy->size() != member.size) {
            continue;
        }
        std::optional<FileReader> original = FileReader::open(member.path());
        if (original && same_bytes(*original, *copy, stop)) {
            return std::nullopt;
        }
    }
    return std::string(texts::kNoOtherCopy);
}

}  // namespace vantorel
