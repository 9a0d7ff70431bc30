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

bool still_as_read(const DuplicateGroup& group, std::size_t i) {
    const std::optional<FileStamp> now = file_stamp(group.members[i]->path());
    return now && stamp_proves_unchanged(group, i, *now);
}

}  // namespace

bool stamp_proves_unchanged(const DuplicateGroup& group, std::size_t i, const FileStamp& now) {
    return i < group.stamps.size() && group.stamps[i] == now &&
           std::max(now.modified, now.changed) < group.searched_at - kStampTimeTick;
}

bool unchanged_since_search(const DuplicateGroup& group, const FileRecord& member) {
    const auto found = std::ranges::find_if(
        group.members, [&](const RecordPtr& m) { return m->path() == member.path(); });
    const auto i = static_cast<std::size_t>(found - group.members.begin());
    if (found == group.members.end() || !still_as_read(group, i)) {
        return false;
    }
    for (std::size_t j = 0; j < group.members.size(); ++j) {
        if (j != i && j < group.stamps.size() &&
            group.stamps[j].identity != group.stamps[i].identity && still_as_read(group, j)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> check_duplicate_delete(const DuplicateGroup& group,
                                                  const FileRecord& member,
                                                  const SetAsideFile& moved, std::stop_token stop) {
    const std::optional<FileReader> current = moved.read();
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
        std::optional<FileReader> original = moved.read();
        if (original && same_bytes(*original, *copy, stop)) {
            return std::nullopt;
        }
    }
    return std::string(texts::kNoOtherCopy);
}

}  // namespace vantorel
