// vantorel-cli cleanup and analyze on a fixture drive.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel::testing {
namespace {

TEST(CliCleanup, ListsPreviewsAndRemovesOnlyWithYes) {
    TempTree drive, scratch;
    drive.file("Windows/SoftwareDistribution/Download/update.cab", "12345");
    drive.file("Windows.old/Windows/system.dll", "123");

    const ProgramResult listing = run_cli({"cleanup", "--drive", drive.text()}, scratch);
    EXPECT_EQ(listing.status, 0);
    EXPECT_NE(
        listing.out.find("windows_update\tWindows更新缓存\t低风险\n  " +
                         drive.text("Windows/SoftwareDistribution/Download") + "\t存在\t5.00 B\n"),
        std::string::npos)
        << listing.out;
    EXPECT_NE(listing.out.find("  " + drive.text("Windows/Logs") + "\t不存在\n"),
              std::string::npos);

    const std::vector<std::string> clean = {"cleanup", "old_windows", "windows_update", "--drive",
                                            drive.text()};
    const std::string expected = drive.text("Windows/SoftwareDistribution/Download/update.cab") +
                                 "\n" + drive.text("Windows.old/Windows") +
                                 "\n释放空间: 8.00 B\n清理文件: 2 个\n";
    const ProgramResult preview = run_cli(clean, scratch);
    EXPECT_EQ(preview.status, 0);
    EXPECT_EQ(preview.out, expected);  // catalogue order, whatever the typed order
    EXPECT_TRUE(std::filesystem::exists(drive.path("Windows.old/Windows/system.dll")));

    std::vector<std::string> confirmed = clean;
    confirmed.push_back("--yes");
    const ProgramResult done = run_cli(confirmed, scratch);
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(done.out, expected);
    EXPECT_EQ(done.err, "");
    EXPECT_FALSE(std::filesystem::exists(drive.path("Windows.old/Windows")));
    EXPECT_TRUE(std::filesystem::exists(drive.path("Windows.old")));  // emptied, not removed

    EXPECT_EQ(run_cli({"cleanup", "everything"}, scratch).status, 2);
}

// Sets an environment variable of this process, and so of the programs it
// starts, for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
#ifdef _WIN32
        ::_putenv_s(name, value.c_str());
#else
        ::setenv(name, value.c_str(), 1);
#endif
    }
    ~ScopedVariable() {
#ifdef _WIN32
        ::_putenv_s(name_, "");
#else
        ::unsetenv(name_);
#endif
    }

private:
    const char* name_;
};

// The drive asked for is the only one: the process's own TEMP and TMP are
// left alone, and a temp folder is emptied only when named.
TEST(CliCleanup, WithADriveOnlyTheNamedTempFolderIsEmptied) {
    TempTree drive, real_temp, named_temp, scratch;
    real_temp.file("keep.tmp", "mine");
    named_temp.file("junk.tmp", "x");
#ifndef _WIN32
    named_temp.folder("app");
    ASSERT_EQ(::mkfifo(named_temp.path("app/pipe").c_str(), 0600), 0);
#endif
    const ScopedVariable temp("TEMP", real_temp.text()), tmp("TMP", real_temp.text());
    const ProgramResult without =
        run_cli({"cleanup", "temp_files", "--yes", "--drive", drive.text()}, scratch);
    EXPECT_EQ(without.status, 0) << without.err;
    const ProgramResult named = run_cli(
        {"cleanup", "temp_files", "--yes", "--drive", drive.text(), "--temp", named_temp.text()},
        scratch);
    EXPECT_EQ(named.status, 0) << named.err;
#ifndef _WIN32
    EXPECT_NE(named.out.find("\n已保留 1 个套接字、管道或设备文件（供运行中的程序使用）\n"),
              std::string::npos)
        << named.out;
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::symlink_status(named_temp.path("app/pipe"))));
#endif
    EXPECT_TRUE(std::filesystem::exists(real_temp.path("keep.tmp")));
    EXPECT_FALSE(std::filesystem::exists(named_temp.path("junk.tmp")));
}

TEST(CliAnalyze, ListsTheMainFoldersLargestFirst) {
    TempTree drive, scratch;
    drive.file("Users/a.bin", "1234");
    drive.file("Windows/b.bin", "1234");
    drive.file("ProgramData/c.bin", "12345678");
    const ProgramResult result = run_cli({"analyze", drive.text()}, scratch);
    EXPECT_EQ(result.status, 0);
    const std::string rows =
        "📁 ProgramData\t8.00 B\t50.0%\n📁 Windows\t4.00 B\t25.0%\n"
        "📁 Users\t4.00 B\t25.0%\n";
    ASSERT_GE(result.out.size(), rows.size());
    EXPECT_EQ(result.out.substr(result.out.size() - rows.size()), rows);
    EXPECT_EQ(result.out.rfind("总容量: ", 0), 0u);  // the volume line comes first
}

}  // namespace
}  // namespace vantorel::testing
