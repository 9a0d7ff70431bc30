// A step's share done: moved by bytes read between the item reports, never
// backwards, and corrected when the items read are finished.

#include <gtest/gtest.h>

#include "duplicates/core/step_counter.h"

namespace vantorel {
namespace {

struct LastReport : SearchProgress {
    std::vector<StepProgress> reports;
    void step_progress(const StepProgress& at) override { reports.push_back(at); }
    std::uint64_t share() const { return reports.back().work_done; }
};

TEST(StepCounter, BytesMoveTheShareBetweenItemReports) {
    LastReport sink;
    StepCounter counter(sink, SearchStep::full, 4, 1000, 2, std::chrono::nanoseconds(0));
    StepMeter meter(counter);
    meter.bytes_read(300);  // the first file is being read
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports.back().done, 0u);
    EXPECT_EQ(sink.share(), 300u);

    meter.bytes_read(400);  // read more than the file brings: it changed and drops out
    meter.finish(1, 250);
    EXPECT_EQ(sink.reports.back().done, 1u);
    EXPECT_EQ(sink.share(), 700u) << "the share never goes back";

    counter.finish(3, 750);  // the others settled without reading
    EXPECT_EQ(sink.share(), 1000u);
}

TEST(StepCounter, AStepThatReadsNothingIsCountedByItems) {
    LastReport sink;
    StepCounter counter(sink, SearchStep::full, 10, 0, 5);
    counter.finish(7);
    ASSERT_EQ(sink.reports.size(), 2u);  // the first item and the 5th
    EXPECT_EQ(sink.reports.back().work_done, 5u);
    EXPECT_EQ(sink.reports.back().work, 10u);
}

}  // namespace
}  // namespace vantorel
