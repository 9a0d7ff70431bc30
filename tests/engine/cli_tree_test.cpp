// vantorel-cli tree, run as a user would run it.

#include <gtest/gtest.h>

#include <regex>

#include "catalogue/core/size_text.h"
#include "tests/support/json_text.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel::testing {
namespace {

// 6,510 bytes: a/ (x.bin 3,000, y.bin 1,000), top.bin 2,000, b/c/z.bin 500
// and small.txt 10.
void fill(TempTree& tree) {
    // The total of 6510 bytes prints as 6.36 KB, since 6510 / 1024 ≈ 6.357.
    tree.sized_file("a/x.bin", 3000);
    tree.sized_file("a/y.bin", 1000);
    tree.sized_file("top.bin", 2000);
    tree.sized_file("b/c/z.bin", 500);
    tree.sized_file("small.txt", 10);
}

// With --apparent, sizes are byte counts, and each share is of the parent: a is 4000 / 6510 =
// 61.4%, x.bin is 3000 / 4000 = 75.0%, and c is 500 / 500 = 100%. Only folders get a file count,
// and 1000 bytes stays in B because it is under 1024.
TEST(CliTree, ListsTwoLevelsLargestFirstWithShares) {
    TempTree tree, scratch;
    fill(tree);
    const ProgramResult result = run_cli({"tree", tree.text(), "--apparent"}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "   6.36 KB  100.0%        5 个文件  " + tree.text() +
                              "\n"
                              "   3.91 KB   61.4%        2 个文件  ├─ a\n"
                              "   2.93 KB   75.0%                  │  ├─ x.bin\n"
                              " 1000.00 B   25.0%                  │  └─ y.bin\n"
                              "   1.95 KB   30.7%                  ├─ top.bin\n"
                              "  500.00 B    7.7%        1 个文件  ├─ b\n"
                              "  500.00 B  100.0%        1 个文件  │  └─ c\n"
                              "   10.00 B    0.2%                  └─ small.txt\n");

    // With depth 1 and top 1, only a is listed and its children are hidden. top.bin, b and
    // small.txt fold into one line of 2510 bytes, which is 2.45 KB and 38.6%.
    const ProgramResult top =
        run_cli({"tree", tree.text(), "--depth", "1", "--top", "1", "--apparent"}, scratch);
    EXPECT_EQ(top.status, 0);
    EXPECT_EQ(top.out, "   6.36 KB  100.0%        5 个文件  " + tree.text() +
                           "\n"
                           "   3.91 KB   61.4%        2 个文件  ├─ a\n"
                           "   2.45 KB   38.6%                  └─ 其他 3 项\n");
}

// The JSON without the space on disk, which depends on the file system.
std::string without_allocated(const std::string& json) {
    // Drops each "allocated" figure so the rest can be compared exactly on any file system.
    return std::regex_replace(json, std::regex(", \"allocated\": [0-9]+"), "");
}

TEST(CliTree, WritesTheSameTreeAsJson) {
    TempTree tree, scratch;
    fill(tree);
    const ProgramResult result = run_cli(
        {"tree", tree.text(), "--json", "--depth", "2", "--top", "1", "--apparent"}, scratch);
    EXPECT_EQ(result.status, 0);
    // With depth 2 and top 1, the folding happens at each level: under a, y.bin becomes {"other":
    // 1} with 1000 of 4000 bytes, that is 25.0%.
    EXPECT_EQ(without_allocated(result.out),
              "{\"name\": " + json_string(tree.text()) +
                  ", \"size\": 6510, \"files\": 5, \"children\": [\n"
                  "  {\"name\": \"a\", \"size\": 4000, \"share\": 61.4, \"files\": 2, "
                  "\"children\": [\n"
                  "    {\"name\": \"x.bin\", \"size\": 3000, \"share\": 75.0},\n"
                  "    {\"other\": 1, \"size\": 1000, \"share\": 25.0}\n"
                  "  ]},\n"
                  "  {\"other\": 3, \"size\": 2510, \"share\": 38.6}\n"
                  "]}\n");
    // At depth 0 the root carries no "children" key at all, while an empty folder below gets an
    // empty list.
    const ProgramResult flat = run_cli({"tree", tree.text(), "--json", "--depth", "0"}, scratch);
    EXPECT_EQ(without_allocated(flat.out),
              "{\"name\": " + json_string(tree.text()) + ", \"size\": 6510, \"files\": 5}\n");

    TempTree bare;
    EXPECT_EQ(without_allocated(run_cli({"tree", bare.text(), "--json"}, scratch).out),
              "{\"name\": " + json_string(bare.text()) +
                  ", \"size\": 0, \"files\": 0, \"children\": []}\n");
}

#ifndef _WIN32
// By default the tree shows the space taken on disk, as `du` counts it; the
// JSON gives both figures.
TEST(CliTree, ShowsTheSpaceOnDiskByDefault) {
    TempTree tree, scratch;
    fill(tree);
    // du -sB1 prints the bytes on disk, then a tab, then the path; only the first field is parsed.
    const ProgramResult du = run_program("/usr/bin/du", {"-sB1", tree.text()}, scratch);
    const std::uint64_t on_disk = std::stoull(du.out.substr(0, du.out.find('\t')));
    const ProgramResult text = run_cli({"tree", tree.text(), "--depth", "0"}, scratch);
    EXPECT_EQ(text.status, 0);
    const std::string size = format_size(on_disk);
    // The text line right-aligns the size in ten columns, as "   6.36 KB" does above, so the
    // padding is 10 minus the size's length.
    EXPECT_EQ(text.out.substr(0, 10), std::string(10 - size.size(), ' ') + size);
    const ProgramResult json = run_cli({"tree", tree.text(), "--json", "--depth", "0"}, scratch);
    // In JSON, "size" stays the apparent 6510, and "allocated" carries du's figure.
    EXPECT_EQ(json.out, "{\"name\": " + json_string(tree.text()) + ", \"size\": 6510" +
                            ", \"allocated\": " + std::to_string(on_disk) + ", \"files\": 5}\n");
}
#endif

TEST(CliTree, RejectsCountsThatAreNotCounts) {
    TempTree tree, scratch;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--depth", "-1"}, {"--depth", "2x"}, {"--top", "0"}}) {
        std::vector<std::string> all = {"tree", tree.text()};
        all.insert(all.end(), args.begin(), args.end());
        const ProgramResult result = run_cli(all, scratch);
        EXPECT_EQ(result.status, 2) << args[1];
        EXPECT_EQ(result.err,
                  "用法: vantorel-cli tree DIR [--depth N] [--top K] [--apparent] [--json]\n");
    }
    // A missing folder gets the same message scan gives, without the usage line.
    EXPECT_EQ(run_cli({"tree", tree.text("missing")}, scratch).err, "请选择有效的目录！\n");
}

}  // namespace
}  // namespace vantorel::testing
