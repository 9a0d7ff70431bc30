/*
 * Decides whether one member of a duplicate group may be deleted. unchanged_since_search answers
 * from the stamps the search recorded, without reading a byte. find_voucher instead opens the
 * other members below the base and compares their bytes through same_content and same_bytes. A
 * group with no stamps always fails the stamp test, which leaves only the byte comparison.
 */
#include "duplicates/core/delete_check.h"

#include <algorithm>
#include <vector>

#include "duplicates/core/duplicate_texts.h"
#include "platform/file_reader.h"
#include "platform/file_status.h"

namespace vantorel {
namespace {

constexpr std::size_t kCompareChunk = 64 * 1024;

// Both readers advance in step, and a read shorter than the chunk ends the comparison as equal,
// since both gave the same count. Two files of exactly 128 KiB give two full chunks, then 0 and 0,
// which is short, so the result is true. A stop, a failed read or differing counts give false.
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
    // A member whose stamp cannot be taken now counts as changed.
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
        // The voucher must be a different file by the search's stamps, so another name for the
        // member's own bytes never counts as a second copy.
        if (j != i && j < group.stamps.size() &&
            group.stamps[j].identity != group.stamps[i].identity && still_as_read(group, j)) {
            return true;
        }
    }
    return false;
}

bool same_content(const HeldFile& held, const HeldFile& voucher, const std::stop_token& stop) {
    std::optional<FileReader> mine = held.read();
    std::optional<FileReader> theirs = voucher.read();
    return mine && theirs && mine->size() == theirs->size() && same_bytes(*mine, *theirs, stop);
}

DeleteVerdict find_voucher(const ChosenFolder& base, const DuplicateGroup& group,
                           const FileRecord& member, const HeldFile& held, std::stop_token stop) {
    // The held file no longer has the size the search recorded, so it is refused before any other
    // member is opened.
    if (held.stamp().size != member.size) {
        return {std::nullopt, std::string(texts::kMemberChanged)};
    }
    const NativeString member_path = member.path();
    for (const RecordPtr& other : group.members) {
        const NativeString path = other->path();
        if (path == member_path) {
            continue;
        }
        std::string ignored;
        std::optional<HeldFile> copy = HeldFile::open(base, path, ignored);
        // Opening errors are dropped, since a member that cannot be opened just cannot vouch. One
        // with the held file's identity is the same file under another path.
        if (!copy || copy->stamp().identity == held.stamp().identity ||
            copy->stamp().size != member.size) {
            continue;
        }
        if (same_content(held, *copy, stop)) {
            return {std::move(copy), {}};
        }
    }
    return {std::nullopt, std::string(texts::kNoOtherCopy)};
}

}  // namespace vantorel
