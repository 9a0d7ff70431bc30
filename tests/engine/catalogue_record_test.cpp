// File record basics: size text, extension rule, type table.

#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/core/file_name.h"
#include "catalogue/core/file_record.h"
#include "catalogue/core/size_text.h"
#include "tests/support/native.h"

namespace vantorel {
namespace {

using testing::native;

TEST(FormatSize, MatchesTheTable) {
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0.00 B"},
        {512, "512.00 B"},
        {1023, "1023.00 B"},
        {1023.999, "1024.00 B"},  // unit chosen before rounding
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},
        {104857600, "100.00 MB"},
        {std::pow(1024.0, 5), "1.00 PB"},
        {std::pow(1024.0, 6), "1024.00 PB"},
        // Correct rounding of the stored double: 1.125 is exact and ties to even,
        // 1.005 KB is stored just below and rounds down.
        {1152, "1.12 KB"},
        {1029.12, "1.00 KB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_size(c.bytes), c.text) << c.bytes;
    }
}

TEST(SplitExtension, FollowsTheDotRule) {
    const struct {
        std::string_view name, stem, ext;
    } cases[] = {
        {"photo.JPG", "photo", ".JPG"},
        {"a.tar.gz", "a.tar", ".gz"},
        {".bashrc", ".bashrc", ""},
        {"notes.", "notes", "."},
        {"a..b", "a.", ".b"},
        {"...", "...", ""},
        {"", "", ""},
        {"..x.y", "..x", ".y"},
        {"README", "README", ""},
    };
    for (const auto& c : cases) {
        const auto parts = split_extension(c.name);
        EXPECT_EQ(parts.stem, c.stem) << c.name;
        EXPECT_EQ(parts.extension, c.ext) << c.name;
    }
}

TEST(FileTypes, LookUpInTableOrder) {
    const struct {
        std::string_view ext;
        std::string_view type;
    } cases[] = {
        {".jpg", "图片"}, {".svg", "图片"}, {".mkv", "视频"},  {".flac", "音频"},
        {".txt", "文档"}, {".md", "文档"},  {".7z", "压缩包"}, {".json", "代码"},
        {".xml", "代码"}, {".JPG", "其他"}, {"", "其他"},      {".", "其他"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(type_name(get_file_type(c.ext)), c.type) << c.ext;
    }
    EXPECT_EQ(type_icon(FileType::image), "\U0001F5BC\uFE0F");
    EXPECT_EQ(type_icon(FileType::other), "\U0001F4CB");
}

TEST(FileRecord, StoresLowerCasedExtensionAndItsType) {
    const FileRecord photo = make_file_record(native("/data"), native("Photo.JPG"), 10, {});
    EXPECT_EQ(photo.path, native("/data/Photo.JPG"));
    EXPECT_EQ(photo.name(), "Photo.JPG");
    EXPECT_EQ(photo.ext(), ".jpg");
    EXPECT_EQ(photo.type_text(), "图片");

    const FileRecord unicode = make_file_record(native("/data/"), native("ÉTÉ.ÄBC"), 0, {});
    EXPECT_EQ(unicode.path, native("/data/ÉTÉ.ÄBC"));
    EXPECT_EQ(unicode.ext(), ".äbc");
    EXPECT_EQ(unicode.type_text(), "其他");
}

}  // namespace
}  // namespace vantorel
