#include "duplicates/core/keep_rules.h"

#include <algorithm>
#include <functional>

namespace vantorel {
namespace {

// Characters rather than code units, so that a path in Chinese is not taken
// for three times as long as the same path in Latin letters.
std::size_t path_characters(NativeView path) {
    std::size_t count = 0;
    for (const NativeChar unit : path) {
#ifdef _WIN32
        const bool continues = unit >= 0xDC00 && unit <= 0xDFFF;  // low surrogate
#else
        const bool continues = (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
#endif
        count += continues ? 0 : 1;
    }
    return count;
}

// The first member that no later member beats: `better(a, b)` is true when
// `a` is strictly to be preferred over `b`.
template <typename Key, typename Better>
std::size_t first_best(const DuplicateGroup& group, Key key, Better better) {
    std::size_t best = 0;
    auto best_key = key(*group.members[0]);
    for (std::size_t i = 1; i < group.members.size(); ++i) {
        auto candidate = key(*group.members[i]);
        if (better(candidate, best_key)) {
            best = i;
            best_key = std::move(candidate);
        }
    }
    return best;
}

}  // namespace

std::optional<KeepRule> keep_rule_named(std::string_view name) {
    if (name == "newest") {
        return KeepRule::newest;
    }
    if (name == "oldest") {
        return KeepRule::oldest;
    }
    if (name == "shortest") {
        return KeepRule::shortest;
    }
    if (name == "first") {
        return KeepRule::first;
    }
    return std::nullopt;
}

std::size_t kept_member(const DuplicateGroup& group, KeepRule rule) {
    if (group.members.empty()) {
        return 0;
    }
    // Modification times are the fixed-width local texts of the catalogue,
    // "YYYY-MM-DD HH:MM:SS", which order as the times do; to the second, as
    // the user sees them.
    const auto mtime = [](const FileRecord& r) { return r.mtime; };
    switch (rule) {
        case KeepRule::newest:
            return first_best(group, mtime, std::greater<>());
        case KeepRule::oldest:
            return first_best(group, mtime, std::less<>());
        case KeepRule::shortest:
            return first_best(
                group, [](const FileRecord& r) { return path_characters(r.path()); },
                std::less<>());
        case KeepRule::first:
            break;
    }
    return 0;
}

std::vector<MemberPosition> members_to_delete(const DuplicateGroups& groups, KeepRule rule) {
    std::vector<MemberPosition> chosen;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::size_t kept = kept_member(groups[g], rule);
        for (std::size_t m = 0; m < groups[g].members.size(); ++m) {
            if (m != kept) {
                chosen.push_back({g, m});
            }
        }
    }
    return chosen;
}

CatalogueFolder folder_of(const FileRecord& record) {
    return {record.table, record.table->folder(record.index)};
}

bool lies_in(const FileRecord& record, const CatalogueFolder& folder) {
    return record.table == folder.table &&
           record.table->folder_within(record.table->folder(record.index), folder.folder);
}

std::vector<MemberPosition> members_to_delete(const DuplicateGroups& groups,
                                              const CatalogueFolder& folder, FolderRule rule) {
    std::vector<MemberPosition> chosen;
    std::vector<bool> inside;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<RecordPtr>& members = groups[g].members;
        inside.assign(members.size(), false);
        for (std::size_t m = 0; m < members.size(); ++m) {
            inside[m] = lies_in(*members[m], folder);
        }
        const auto in_folder = static_cast<std::size_t>(std::ranges::count(inside, true));
        if (in_folder == 0) {
            continue;
        }
        // A group wholly in the folder keeps a copy as "保留第一个" does.
        const std::size_t kept =
            in_folder == members.size() ? kept_member(groups[g], KeepRule::first) : members.size();
        for (std::size_t m = 0; m < members.size(); ++m) {
            const bool goes = rule == FolderRule::keep_inside ? !inside[m] : inside[m] && m != kept;
            if (goes) {
                chosen.push_back({g, m});
            }
        }
    }
    return chosen;
}

}  // namespace vantorel
