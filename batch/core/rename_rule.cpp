#include "batch/core/rename_rule.h"

#include "catalogue/core/file_name.h"
#include "platform/file_ops.h"

namespace vantorel {

NativeString renamed(NativeView name, const RenameRule& rule, std::size_t k) {
    const auto parts = split_extension(name);
    NativeString result = rule.prefix;
    if (rule.numbered) {
        std::string number = std::to_string(k);
        if (number.size() < 3) {
            number.insert(0, 3 - number.size(), '0');
        }
        result += native_from_utf8(number + "_");
    }
    result.append(parts.stem);
    result += rule.suffix;
    result.append(parts.extension);
    return result;
}

bool changes_names(const RenameRule& rule) {
    return !rule.prefix.empty() || !rule.suffix.empty() || rule.numbered;
}

std::optional<std::string> rule_problem(const RenameRule& rule) {
    // Checked on the parts themselves: a separator in a prefix would move
    // the file into another folder. The names they make are checked whole
    // before anything is renamed.
    for (const NativeString* part : {&rule.prefix, &rule.suffix}) {
        if (!part->empty()) {
            if (std::optional<std::string> problem = name_part_problem(*part)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

}  // namespace vantorel
