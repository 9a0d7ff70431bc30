#pragma once
// "." and "..": the names a listing gives for the folder itself and its
// parent, which no walk, removal or new name may take for an entry.

#include <string_view>

#include "platform/native_path.h"

namespace vantorel {
namespace detail {

template <class Char>
constexpr bool is_dot_name_of(std::basic_string_view<Char> name) {
    constexpr Char kDot = '.';
    return !name.empty() && name.size() <= 2 && name.find_first_not_of(kDot) == name.npos;
}

}  // namespace detail

// A name as the system lists it.
constexpr bool is_dot_or_dot_dot(NativeView name) {
    return detail::is_dot_name_of(name);
}

// A name as an NTFS volume holds it.
constexpr bool is_dot_or_dot_dot(std::u16string_view name) {
    return detail::is_dot_name_of(name);
}

}  // namespace vantorel
