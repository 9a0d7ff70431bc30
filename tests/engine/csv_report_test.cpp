// The CSV report's exact bytes.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/local_time.h"
#include "report/core/csv_report.h"
#include "tests/support/fixed_times.h"
#include "tests/support/native.h"
#include "tests/support/records.h"

namespace vantorel {
namespace {

using testing::kReportMtime;
using testing::kReportTime;
using testing::native;

// Each record uses the same fixed modification time, so every row's time column is kReportTime.
testing::RecordSpec record(std::string_view folder, std::string_view name, std::uint64_t size) {
    return {join_path(native(folder), native(name)), size, kReportMtime};
}

// A path as the report shows it, with the platform's separators.
std::string shown(std::string_view path) {
    return display_text(native(path));
}

// A field holding a comma, a quote or a newline is quoted, with inner quotes doubled, and the path
// column follows the same rule. Non-ASCII text needs no quotes. 1048575 bytes, one short of 1 MiB,
// rounds to 1024.00 KB.
TEST(CsvReport, WritesBomHeaderAndQuotedFieldsWithCrLf) {
    std::ostringstream out;
    write_csv_report(out, testing::records_from(
                              {record("/d", "a,b.txt", 1536), record("/d", "say \"hi\".md", 0),
                               record("/照片", "🎉.JPG", 1048575), record("/d", "line\nbreak", 3)}));
    EXPECT_EQ(out.str(),
              "\xEF\xBB\xBF"
              "文件名,类型,大小(字节),大小,修改时间,路径\r\n"
              "\"a,b.txt\",文档,1536,1.50 KB," +
                  kReportTime + ",\"" + shown("/d/a,b.txt") +
                  "\"\r\n"
                  "\"say \"\"hi\"\".md\",文档,0,0.00 B," +
                  kReportTime + ",\"" + shown("/d/say \"\"hi\"\".md") +
                  "\"\r\n"
                  "🎉.JPG,图片,1048575,1024.00 KB," +
                  kReportTime + "," + shown("/照片/🎉.JPG") +
                  "\r\n"
                  "\"line\nbreak\",其他,3,3.00 B," +
                  kReportTime + ",\"" + shown("/d/line\nbreak") + "\"\r\n");
}

TEST(CsvReport, EmptyCatalogueIsHeaderOnly) {
    std::ostringstream out;
    // With no records, the report is only the byte order mark and the header line.
    write_csv_report(out, {});
    EXPECT_EQ(out.str(), "\xEF\xBB\xBF文件名,类型,大小(字节),大小,修改时间,路径\r\n");
}

}  // namespace
}  // namespace vantorel
