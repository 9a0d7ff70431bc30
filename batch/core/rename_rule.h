#pragma once
// The batch rename rule: prefix, optional number, stem, suffix, extension.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/native_path.h"

namespace vantorel {

struct RenameRule {
    NativeString prefix;
    NativeString suffix;
    bool numbered = false;
};

// The new name of the `k`-th file (from 1) named `name`: prefix, then with
// numbering k with at least three digits and "_", then stem, suffix and
// extension. "photo.jpg", rule a_ / _b numbered, k = 3 → "a_003_photo_b.jpg".
NativeString renamed(NativeView name, const RenameRule& rule, std::size_t k);

// Whether the rule changes names at all: without a prefix, a suffix or
// numbering it gives every file its own name back.
bool changes_names(const RenameRule& rule);

// Why the rule cannot make file names (a separator or a forbidden character
// in the prefix or suffix), or nothing when it can.
std::optional<std::string> rule_problem(const RenameRule& rule);

}  // namespace vantorel
