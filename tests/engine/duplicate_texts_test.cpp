// The progress texts: percentage, time estimate and the step texts.

#include <gtest/gtest.h>

#include "duplicates/core/duplicate_texts.h"

namespace vantorel {
namespace {

// The double quotient can land just under the exact share before truncation: 29/100 gives 28 and
// 57/100 gives 56, while 1/3 gives 33 and 1/25 gives 4.
TEST(DuplicateTexts, PercentTruncatesTheDoubleQuotient) {
    const struct {
        std::size_t done, count;
        int percent;
    } cases[] = {{29, 100, 28}, {1, 3, 33}, {2, 3, 66}, {57, 100, 56}, {100, 100, 100}, {1, 25, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(texts::progress_percent(c.done, c.count), c.percent) << c.done << "/" << c.count;
    }
}

// The time left is the elapsed time per done item times the items left: 61 s for 1 of 3 leaves 122
// s, and 10 s for 1 of 1000 leaves 9,990 s, written 166分30秒. Past 60 s the text switches to
// minutes and whole seconds.
TEST(DuplicateTexts, EstimateFromTheRateSoFar) {
    const struct {
        std::size_t done, count;
        double elapsed;
        const char* text;
    } cases[] = {
        {1, 2, 60.0, "预计 60秒"},    // exactly 60 s keeps the short form
        {1, 2, 60.5, "预计 1分0秒"},  // 60.5 s
        {1, 3, 61.0, "预计 2分2秒"},  // 122 s
        {10, 100, 1.0, "预计 9秒"},   // 9 s
        {5, 10, 0.0, "预计 0秒"},     // no time measured yet
        {10, 10, 3.0, "预计 0秒"},   {1, 1000, 10.0, "预计 166分30秒"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts::estimate_text(c.done, c.count, c.elapsed), c.text) << c.elapsed;
    }
}

TEST(DuplicateTexts, StepTexts) {
    EXPECT_EQ(texts::step_started_row(SearchStep::quick), "步骤 2/3: 快速哈希...");
    EXPECT_EQ(texts::step_started_detail(SearchStep::quick, 25), "准备扫描 25 个可能重复的文件");
    EXPECT_EQ(texts::step_started_status(SearchStep::quick, 25), "步骤2/3: 快速哈希... 0/25");
    EXPECT_EQ(texts::step_started_row(SearchStep::full), "步骤 3/3: 完整验证...");
    EXPECT_EQ(texts::step_started_detail(SearchStep::full, 0), "准备验证 0 个文件");
    EXPECT_EQ(texts::step_started_status(SearchStep::full, 0), "步骤3/3: 完整验证... 0/0");

    // The fields run step, done, count, work done, work, then seconds elapsed. Here 29 s for 29 of
    // 100 files leaves 71 s, shown as 1分11秒.
    const texts::ProgressTexts quick =
        texts::progress_texts({SearchStep::quick, 29, 100, 29, 100, 29.0});
    EXPECT_EQ(quick.row, "步骤 2/3: 快速哈希 28%");
    EXPECT_EQ(quick.detail, "29/100 文件 · 预计 1分11秒");
    EXPECT_EQ(quick.status, "步骤2/3: 快速哈希 28% (29/100)");
    const texts::ProgressTexts full = texts::progress_texts({SearchStep::full, 5, 10, 5, 10, 1.0});
    EXPECT_EQ(full.row, "步骤 3/3: 完整验证 50%");
    EXPECT_EQ(full.detail, "5/10 文件 · 预计 1秒");
    EXPECT_EQ(full.status, "步骤3/3: 完整验证 50% (5/10)");

    // While large files are read the share and the estimate follow the bytes,
    // the counts the files.
    constexpr std::uint64_t kGiB = 1u << 30;
    // The share and the estimate come from the bytes: 3 of 4 GiB is 75%, and 30 s per 3 GiB leaves
    // 10 s for the last GiB. The detail still counts 0 of 4 files.
    const texts::ProgressTexts reading =
        texts::progress_texts({SearchStep::full, 0, 4, 3 * kGiB, 4 * kGiB, 30.0});
    EXPECT_EQ(reading.row, "步骤 3/3: 完整验证 75%");
    EXPECT_EQ(reading.detail, "0/4 文件 · 预计 10秒");
    EXPECT_EQ(reading.status, "步骤3/3: 完整验证 75% (0/4)");
}

}  // namespace
}  // namespace vantorel
