/*
 * Holds the seven categories as one constant table, in the same order as the FileType enumerators.
 * Each row carries a shown name, an icon and a list of lower-case extensions with the leading dot.
 * A lookup by extension scans the rows in order and falls back to other.
 */
#include "catalogue/core/file_types.h"

#include <algorithm>

namespace vantorel {
namespace {

using namespace std::string_view_literals;

// The entries are lower case with the dot, because `get_file_type` compares them exactly.
constexpr std::array kImage = {".jpg"sv, ".jpeg"sv, ".png"sv, ".gif"sv,
                               ".bmp"sv, ".webp"sv, ".svg"sv, ".ico"sv};
constexpr std::array kVideo = {".mp4"sv, ".avi"sv, ".mkv"sv, ".mov"sv,
                               ".wmv"sv, ".flv"sv, ".m4v"sv, ".webm"sv};
constexpr std::array kAudio = {".mp3"sv, ".wav"sv, ".flac"sv, ".m4a"sv,
                               ".aac"sv, ".ogg"sv, ".wma"sv};
constexpr std::array kDocument = {".doc"sv, ".docx"sv, ".pdf"sv,  ".txt"sv, ".xlsx"sv,
                                  ".xls"sv, ".ppt"sv,  ".pptx"sv, ".md"sv};
constexpr std::array kArchive = {".zip"sv, ".rar"sv, ".7z"sv, ".tar"sv, ".gz"sv, ".bz2"sv};
constexpr std::array kCode = {".py"sv, ".js"sv, ".java"sv, ".c"sv,   ".cpp"sv,  ".h"sv,  ".cs"sv,
                              ".go"sv, ".rs"sv, ".html"sv, ".css"sv, ".json"sv, ".xml"sv};

// The picture icon carries the variation selector U+FE0F.
const std::array<FileTypeInfo, kTypeCount> kTable = {{
    {FileType::image, "图片", "\U0001F5BC\uFE0F", kImage},
    {FileType::video, "视频", "\U0001F3AC", kVideo},
    {FileType::audio, "音频", "\U0001F3B5", kAudio},
    {FileType::document, "文档", "\U0001F4C4", kDocument},
    {FileType::archive, "压缩包", "\U0001F4E6", kArchive},
    {FileType::code, "代码", "\U0001F4BB", kCode},
    {FileType::other, "其他", "\U0001F4CB", {}},
}};

}  // namespace

std::span<const FileTypeInfo> file_types() {
    return kTable;
}

// The comparison is exact and case-sensitive, so ".JPG" gives other while ".jpg" gives image.
// Callers lower-case the extension first, as `file_type_of` does.
FileType get_file_type(std::string_view ext) {
    for (const FileTypeInfo& info : kTable) {
        if (std::find(info.extensions.begin(), info.extensions.end(), ext) !=
            info.extensions.end()) {
            return info.type;
        }
    }
    return FileType::other;
}

// Indexing by the enum value works because the table rows follow the enumerator order, image = 0
// through other = 6. `type` must be one of those seven values.
std::string_view type_name(FileType type) {
    return kTable[static_cast<std::size_t>(type)].name;
}

std::string_view type_icon(FileType type) {
    return kTable[static_cast<std::size_t>(type)].icon;
}

}  // namespace vantorel
