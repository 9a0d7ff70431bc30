#pragma once
// The type table: seven categories found by extension, in lookup order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vantorel {

enum class FileType : std::uint8_t { image, video, audio, document, archive, code, other };
inline constexpr std::size_t kTypeCount = 7;  // the categories of FileType

struct FileTypeInfo {
    FileType type;
    std::string_view name;  // category name shown to the user
    std::string_view icon;
    std::span<const std::string_view> extensions;  // lower case, with the dot
};

// The table in lookup order; "其他" (other) is last and has no extensions.
std::span<const FileTypeInfo> file_types();

// The first category whose list holds `ext` exactly; "其他" when none does.
FileType get_file_type(std::string_view ext);

std::string_view type_name(FileType type);
std::string_view type_icon(FileType type);

}  // namespace vantorel
