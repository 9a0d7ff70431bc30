// The CSV report's exact bytes.

#include <gtest/gtest.h>

#include <sstream>

#include "report/core/csv_report.h"

namespace vantorel {
namespace {

RecordPtr record(std::string folder, std::string name, std::uint64_t size) {
    TimeText mtime;
    std::string text = "2024-03-01 09:05:07";
    std::copy(text.begin(), text.end(), mtime.begin());
    return std::make_shared<const FileRecord>(make_file_record(folder, name, size, mtime));
}

TEST(CsvReport, WritesBomHeaderAndQuotedFieldsWithCrLf) {
    std::ostringstream out;
    write_csv_report(out, {record("/d", "a,b.txt", 1536), record("/d", "say \"hi\".md", 0),
                           record("/照片", "🎉.JPG", 1048575), record("/d", "line\nbreak", 3)});
    EXPECT_EQ(out.str(),
              "\xEF\xBB\xBF"
              "文件名,类型,大小(字节),大小,修改时间,路径\r\n"
              "\"a,b.txt\",文档,1536,1.50 KB,2024-03-01 09:05:07,\"/d/a,b.txt\"\r\n"
              "\"say \"\"hi\"\".md\",文档,0,0.00 B,2024-03-01 09:05:07,\"/d/say \"\"hi\"\".md\"\r\n"
              "🎉.JPG,图片,1048575,1024.00 KB,2024-03-01 09:05:07,/照片/🎉.JPG\r\n"
              "\"line\nbreak\",其他,3,3.00 B,2024-03-01 09:05:07,\"/d/line\nbreak\"\r\n");
}

TEST(CsvReport, EmptyCatalogueIsHeaderOnly) {
    std::ostringstream out;
    write_csv_report(out, {});
    EXPECT_EQ(out.str(), "\xEF\xBB\xBF文件名,类型,大小(字节),大小,修改时间,路径\r\n");
}

}  // namespace
}  // namespace vantorel
