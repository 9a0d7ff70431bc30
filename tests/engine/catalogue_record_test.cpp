// File record basics: size text, extension rule, type table.

#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/core/catalogue.h"
#include "catalogue/core/file_name.h"
#include "catalogue/core/file_record.h"
#include "catalogue/core/size_text.h"
#include "tests/support/native.h"
#include "tests/support/records.h"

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

// Paths are rebuilt from the folder table exactly as the walk joined them,
// also below a top folder typed with its separator; the type comes from the
// extension however it is cased, and times keep their sign.
TEST(FileTable, GivesBackWhatWasAdded) {
    FileTableBuilder builder;
    const std::uint32_t top = builder.add_top_folder(native("/data/"));
    const std::uint32_t sub = builder.add_folder(top, native("Sub"));
    const std::uint32_t deeper = builder.add_folder(sub, native("ÉTÉ"));
    builder.add_file(top, native("Photo.JPG"), 10, 1709283907);
    builder.add_file(deeper, native("ÉTÉ.ÄBC"), 0, -86400);
    builder.add_file(sub, native("notes.Md"), 1ull << 40, 0);
    const Records records(builder.finish());

    ASSERT_EQ(records.size(), 3u);
    const struct {
        std::string path, name, ext, type;
        std::uint64_t size;
        std::int64_t mtime;
    } expected[] = {
        {"/data/Photo.JPG", "Photo.JPG", ".jpg", "图片", 10, 1709283907},
        {"/data/Sub/ÉTÉ/ÉTÉ.ÄBC", "ÉTÉ.ÄBC", ".äbc", "其他", 0, -86400},
        {"/data/Sub/notes.Md", "notes.Md", ".md", "文档", 1ull << 40, 0},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const FileRecord record = records[i];
        EXPECT_EQ(record.path(), join_path(native("/data"), native(expected[i].path.substr(6))));
        EXPECT_EQ(record.name(), expected[i].name);
        EXPECT_EQ(record.ext(), expected[i].ext);
        EXPECT_EQ(record.type_text(), expected[i].type);
        EXPECT_EQ(record.size, expected[i].size);
        EXPECT_EQ(record.mtime, expected[i].mtime);
    }
}

// Names fill pages of the pool and never straddle two: many long names
// read back whole.
TEST(FileTable, KeepsNamesWholeAcrossPages) {
    FileTableBuilder builder;
    const std::uint32_t top = builder.add_top_folder(native("/t"));
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        names.push_back(std::string(200 + i % 55, static_cast<char>('a' + i % 26)) +
                        std::to_string(i));
        builder.add_file(top, native(names.back()), static_cast<std::uint64_t>(i), i);
    }
    const Records records(builder.finish());
    ASSERT_EQ(records.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(records[i].name(), names[i]) << i;
        ASSERT_EQ(records[i].size, i);
    }
}

// Removing a path drops the record of that path only, not the records of
// the same name in other folders; what was handed out before keeps its
// records.
TEST(Catalogue, RemovesExactlyThePathsGiven) {
    const auto path = [](const char* text) { return native(text); };
    Catalogue catalogue;
    catalogue.assign(
        testing::records_from({{path("/a/x")}, {path("/b/x")}, {path("/b/y")}, {path("/c/x")}})
            .table());
    const Records before = catalogue.snapshot();

    EXPECT_EQ(catalogue.remove_paths({path("/b/x"), path("/c/x"), path("/d/x")}), 2u);
    std::vector<NativeString> left;
    for (const FileRecord& record : catalogue.snapshot()) {
        left.push_back(record.path());
    }
    EXPECT_EQ(left, (std::vector<NativeString>{path("/a/x"), path("/b/y")}));
    EXPECT_EQ(catalogue.remove_path(path("/a/x")), 1u);
    EXPECT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(before.size(), 4u);
}

}  // namespace
}  // namespace vantorel
