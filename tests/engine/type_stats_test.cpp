// The type statistics text, line by line.

#include <gtest/gtest.h>

#include "analyses/core/type_stats.h"
#include "tests/support/native.h"
#include "tests/support/records.h"

namespace vantorel {

// Google Test finds this through lookup in namespace vantorel and uses it to print StyledText
// values when EXPECT_EQ fails: the style as its integer, then the text in quotes.
void PrintTo(const StyledText& piece, std::ostream* out) {
    *out << static_cast<int>(piece.style) << ":\"" << piece.text << "\"";
}

namespace {

testing::RecordSpec file(const char* name, std::uint64_t size) {
    return {join_path(testing::native("/d"), testing::native(name)), size};
}

Records files(const std::vector<testing::RecordSpec>& specs) {
    return testing::records_from(specs);
}

std::string repeat(const char* piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Returns 30 cells: `filled` full ones, then empty ones. With a count above 30, repeat gets a
// negative count and adds nothing, so the bar grows past 30.
std::string bar(int filled) {
    return repeat("█", filled) + repeat("░", 30 - filled);
}

TEST(TypeStats, ListsCategoriesLargestFirstWithSharesAndBars) {
    // Documents hold two thirds of the bytes, pictures one third.
    const auto doc =
        stats_document(files({file("a.jpg", 100), file("b.txt", 150), file("c.pdf", 50)}));
    // The total is 300 B, so documents take 200/300 = 66.7%. Their bar is 30 × 66.66… ÷ 100 =
    // 19.99…, which gives 19 cells.
    const std::vector<StyledText> expected = {
        {"📊 文件类型统计\n\n", TextStyle::title},
        {"\n📄 文档\n", TextStyle::header, FileType::document},
        {"  数量: 2 个\n", TextStyle::value},
        {"  大小: 200.00 B\n", TextStyle::value},
        {"  占比: 66.7%\n", TextStyle::value},
        {"  " + bar(19) + "\n", TextStyle::none},  // 19.99… rounds down too
        {"\n🖼️ 图片\n", TextStyle::header, FileType::image},
        {"  数量: 1 个\n", TextStyle::value},
        {"  大小: 100.00 B\n", TextStyle::value},
        {"  占比: 33.3%\n", TextStyle::value},
        {"  " + bar(9) + "\n", TextStyle::none},  // 30 × 33.33… ÷ 100 is just under 10
    };
    EXPECT_EQ(doc, expected);
}

TEST(TypeStats, EqualSizesKeepFirstAppearanceOrder) {
    // z.mp3 is zero bytes, yet it raises the audio count to 2. Audio and archive tie at 10 B, and
    // audio appeared first.
    const auto totals =
        type_totals(files({file("x.mp3", 10), file("y.zip", 10), file("z.mp3", 0)}));
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].type, FileType::audio);
    EXPECT_EQ(totals[0].count, 2u);
    EXPECT_EQ(totals[1].type, FileType::archive);
}

TEST(TypeStats, EmptyFilesOnlyGiveZeroShares) {
    const auto doc = stats_document(files({file("a.txt", 0), file("b", 0)}));
    // Eleven pieces: the title, then five for each category. a.txt is a document, and "b" has no
    // extension, so it falls under 其他. Both shares are zero, so first appearance decides the
    // order.
    ASSERT_EQ(doc.size(), 11u);
    EXPECT_EQ(doc[4].text, "  占比: 0.0%\n");
    EXPECT_EQ(doc[5].text, "  " + bar(0) + "\n");
    EXPECT_EQ(doc[6].text, "\n📋 其他\n");
}

TEST(TypeStats, EmptyCatalogueSaysNoData) {
    EXPECT_EQ(stats_document({}), (std::vector<StyledText>{{"暂无数据", TextStyle::none}}));
}

TEST(TypeStats, BarRoundsDown) {
    const struct {
        double share;
        int filled;
    } cases[] = {{100.0, 30}, {3.3, 0}, {3.4, 1}, {50.0, 15}, {0.0, 0}};
    // 3.3% gives 0.99 of a cell and floors to 0, while 3.4% gives 1.02 and floors to 1.
    for (const auto& c : cases) {
        EXPECT_EQ(share_bar(c.share), bar(c.filled)) << c.share;
    }
}

}  // namespace
}  // namespace vantorel
