// The CSV report's exact bytes.

#include <gtest/gtest.h>

#include <sstream>

#include "report/core/csv_report.h"
#include "tests/support/native.h"

namespace vantorel {
namespace {

using testing::native;

RecordPtr record(std::string_view folder, std::string_view name, std::uint64_t size) {
    TimeText mtime;
    std::string text = "2024-03-01 09:05:07";
    std::copy(text.begin(), text.end(), mtime.begin());
    return std::make_shared<const FileRecord>(
        make_file_record(native(folder), native(name), size, mtime));
}

// A path as the report shows it, with the platform's separators.
std::string shown(std::string_view path) {
    return display_text(native(path));
}

TEST(CsvReport, WritesBomHeaderAndQuotedFieldsWithCrLf) {
    std::ostringstream out;
    write_csv_report(out, {record("/d", "a,b.txt", 1536), record("/d", "say \"hi\".md", 0),
                           record("/照片", "🎉.JPG", 1048575), record("/d", "line\nbreak", 3)});
    EXPECT_EQ(out.str(),
              "\xEF\xBB\xBF"
              "文件名,类型,大小(字节),大小,修改时间,路径\r\n"
              "\"a,b.txt\",文档,1536,1.50 KB,2024-03-01 09:05:07,\"" +
                  shown("/d/a,b.txt") +
                  "\"\r\n"
                  "\"say \"\"hi\"\".md\",文档,0,0.00 B,2024-03-01 09:05:07,\"" +
                  shown("/d/say \"\"hi\"\".md") +
                  "\"\r\n"
                  "🎉.JPG,图片,1048575,1024.00 KB,2024-03-01 09:05:07," +
                  shown("/照片/🎉.JPG") +
                  "\r\n"
                  "\"line\nbreak\",其他,3,3.00 B,2024-03-01 09:05:07,\"" +
                  shown("/d/line\nbreak") + "\"\r\n");
}

TEST(CsvReport, EmptyCatalogueIsHeaderOnly) {
    std::ostringstream out;
    write_csv_report(out, {});
    EXPECT_EQ(out.str(), "\xEF\xBB\xBF文件名,类型,大小(字节),大小,修改时间,路径\r\n");
}

}  // namespace
}  // namespace vantorel
