// The JSON report's exact bytes, and its safe replacement of an old report.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/hidden_names.h"
#include "platform/local_time.h"
#include "platform/replacing_file.h"
#include "platform/system_error.h"
#include "report/core/json_report.h"
#include "tests/support/fixed_times.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::kReportMtime;
using testing::kReportTime;
using testing::native;
using testing::TempTree;

struct File {
    std::string_view folder, name;
    std::uint64_t size;
};

// Records of files named as given: a name may hold what is a separator on
// some systems.
Records files(std::initializer_list<File> list) {
    FileTableBuilder table;
    for (const File& file : list) {
        table.add_file(table.add_top_folder(native(file.folder)), native_from_utf8(file.name),
                       file.size, kReportMtime);
    }
    return Records(table.finish());
}

// The platform's separator inside a JSON string (escaped there on Windows).
const std::string kSeparator = kPathSeparator == '/' ? "/" : "\\\\";

TEST(JsonReport, WritesTheLayoutByteForByte) {
    std::ostringstream out;
    const JsonReportFacts facts{"2024-05-06 07:08:09", "/照片", 2, 0, 1};
    write_json_report(
        out, facts, files({{"/照片", "🎉 a,b.JPG", 1536}, {"/照片", "q\"\\\t\x01.txt", 0}}), "\r\n");
    EXPECT_EQ(out.str(),
              "{\r\n"
              "  \"scan_time\": \"2024-05-06 07:08:09\",\r\n"
              "  \"scan_path\": \"/照片\",\r\n"
              "  \"total_files\": 2,\r\n"
              "  \"total_size\": 1536,\r\n"
              "  \"files\": [\r\n"
              "    {\r\n"
              "      \"name\": \"🎉 a,b.JPG\",\r\n"
              "      \"path\": \"" +
                  kSeparator + "照片" + kSeparator +
                  "🎉 a,b.JPG\",\r\n"
                  "      \"type\": \"图片\",\r\n"
                  "      \"ext\": \".jpg\",\r\n"
                  "      \"size\": 1536,\r\n"
                  "      \"mtime\": \"" +
                  kReportTime +
                  "\"\r\n"
                  "    },\r\n"
                  "    {\r\n"
                  "      \"name\": \"q\\\"\\\\\\t\\u0001.txt\",\r\n"
                  "      \"path\": \"" +
                  kSeparator + "照片" + kSeparator +
                  "q\\\"\\\\\\t\\u0001.txt\",\r\n"
                  "      \"type\": \"文档\",\r\n"
                  "      \"ext\": \".txt\",\r\n"
                  "      \"size\": 0,\r\n"
                  "      \"mtime\": \"" +
                  kReportTime +
                  "\"\r\n"
                  "    }\r\n"
                  "  ],\r\n"
                  "  \"duplicates\": 2,\r\n"
                  "  \"large_files\": 0,\r\n"
                  "  \"empty_folders\": 1\r\n"
                  "}");
}

TEST(JsonReport, EscapesEveryControlCharacterAndReplacesUndecodableBytes) {
    std::string text;
    append_json_string(text, "\b\f\n\r\x1f\x7f");
    EXPECT_EQ(text, "\"\\b\\f\\n\\r\\u001f\x7f\"");
    std::ostringstream out;
    write_json_report(out, {}, files({{"/d", "bad\xFF", 1}}), "\n");
    EXPECT_NE(out.str().find("\"name\": \"bad\xEF\xBF\xBD\""), std::string::npos);
}

TEST(WriteFileReplacing, ReplacesOnlyACompleteFileAndLeavesNoTemporary) {
    TempTree tree;
    const NativeString report = tree.file("report.json", "old report");
    EXPECT_EQ(write_file_replacing(report, [](std::ostream& out) { out << "new"; }), std::nullopt);
    EXPECT_EQ(testing::read_whole_file(report), "new");

    // A write that fails part-way (the stream refuses the rest) leaves the
    // old file whole.
    const OpError failed = write_file_replacing(report, [](std::ostream& out) {
        out << "partial";
        out.setstate(std::ios::badbit);
    });
    EXPECT_NE(failed, std::nullopt);
    EXPECT_EQ(testing::read_whole_file(report), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 1);
    EXPECT_NE(write_file_replacing(tree.path("missing/r.csv"), [](std::ostream&) {}), std::nullopt);
}

#ifdef _WIN32
// A device is written into, never replaced by a file.
TEST(WriteFileReplacing, WritesIntoADeviceInsteadOfReplacingIt) {
    EXPECT_EQ(write_file_replacing(L"NUL", [](std::ostream& out) { out << "x"; }), std::nullopt);
}
#else
// A device is written into, never replaced by a file. Root may make one in
// the fixture; elsewhere the case is skipped.
TEST(WriteFileReplacing, WritesIntoADeviceInsteadOfReplacingIt) {
    TempTree tree;
    const std::string full = tree.path("full");
    if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
        GTEST_SKIP() << "cannot make a device here";
    }
    EXPECT_EQ(write_file_replacing(full, [](std::ostream& out) { out << "x"; }),
              system_error_text(ENOSPC));
    EXPECT_TRUE(std::filesystem::is_character_file(full));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 1);
}

// A link to a device (/dev/stdout is one) is written through, and stays a
// link; a replaced report keeps its permission bits.
TEST(WriteFileReplacing, WritesThroughALinkToADeviceAndKeepsPermissions) {
    TempTree tree;
    const std::string link = tree.symlink("/dev/null", "out.csv");
    EXPECT_EQ(write_file_replacing(link, [](std::ostream& out) { out << "x"; }), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const std::string report = tree.file("report.csv", "old");
    ::chmod(report.c_str(), 0640);
    EXPECT_EQ(write_file_replacing(report, [](std::ostream& out) { out << "new"; }), std::nullopt);
    struct stat status {};
    ASSERT_EQ(::stat(report.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A report stopped by a signal leaves its temporary file; the next report of
// that name clears it away, but never one of a program still writing.
TEST(WriteFileReplacing, ClearsTheLeftoversOfAStoppedReport) {
    TempTree tree;
    const pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    ::waitpid(ended, nullptr, 0);
    const std::string leftover = tree.file(temporary_name("r.csv", ended, 1), "half");
    const std::string running = tree.file(temporary_name("r.csv", ::getpid(), 2), "half");
    EXPECT_EQ(write_file_replacing(tree.path("r.csv"), [](std::ostream& out) { out << "x"; }),
              std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(running));
}

// A full file system fails the write itself.
TEST(WriteFileReplacing, ADiskFullKeepsTheOldReport) {
    TempTree tree;
    tree.folder("small");
    if (::mount("none", tree.path("small").c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount here";
    }
    const std::string report = tree.file("small/report.csv", "old");
    const OpError error =
        write_file_replacing(report, [](std::ostream& out) { out << std::string(1 << 20, 'x'); });
    const std::string kept = testing::read_whole_file(report);
    const auto entries = std::distance(std::filesystem::directory_iterator(tree.path("small")),
                                       std::filesystem::directory_iterator{});
    ::umount(tree.path("small").c_str());
    EXPECT_NE(error, std::nullopt);
    EXPECT_EQ(kept, "old");
    EXPECT_EQ(entries, 1);
}
#endif

}  // namespace
}  // namespace vantorel
