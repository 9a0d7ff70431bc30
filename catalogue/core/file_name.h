#pragma once
// Extension and stem of a file name: leading dots are ignored; if a dot
// remains, the extension runs from the last dot to the end.
//   photo.JPG -> .JPG / photo      a.tar.gz -> .gz / a.tar
//   .bashrc   -> ""   / .bashrc    notes.   -> .    / notes

#include <string_view>

namespace vantorel {

template <typename Char>
struct NameParts {
    std::basic_string_view<Char> stem;
    std::basic_string_view<Char> extension;
};

template <typename Char>
NameParts<Char> split_extension(std::basic_string_view<Char> name) {
    const auto first_non_dot = name.find_first_not_of(Char('.'));
    if (first_non_dot == std::basic_string_view<Char>::npos) {
        return {name, {}};
    }
    const auto dot = name.rfind(Char('.'));
    if (dot == std::basic_string_view<Char>::npos || dot < first_non_dot) {
        return {name, {}};
    }
    return {name.substr(0, dot), name.substr(dot)};
}

}  // namespace vantorel
