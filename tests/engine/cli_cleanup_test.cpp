// vantorel-cli cleanup and analyze on a fixture drive.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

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
// starts, for one test; its value before comes back afterwards (the tests'
// own temporary folders follow TEMP and TMP on Windows).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* before = std::getenv(name)) {
            before_ = before;
        }
        set(value.c_str());
    }
    ~ScopedVariable() { set(before_ ? before_->c_str() : nullptr); }

private:
    void set(const char* value) {
#ifdef _WIN32
        ::_putenv_s(name_, value != nullptr ? value : "");
#else
        value != nullptr ? ::setenv(name_, value, 1) : ::unsetenv(name_);
#endif
    }

    const char* name_;
    std::optional<std::string> before_;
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

// A folder typed on the command line is taken in the working folder, as
// any typed path; text that names no folder is refused with its reason.
TEST(CliCleanup, FolderOptionsAreTakenInTheWorkingFolder) {
    TempTree drive, work, scratch;
    work.file("junk/a.tmp", "x");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(work.root());
    const ProgramResult relative = run_cli(
        {"cleanup", "temp_files", "--yes", "--drive", drive.text(), "--temp", "junk"}, scratch);
    const ProgramResult empty =
        run_cli({"cleanup", "temp_files", "--drive", drive.text(), "--tmp", ""}, scratch);
    std::filesystem::current_path(previous);
    EXPECT_EQ(relative.status, 0) << relative.err;
    EXPECT_EQ(relative.out, work.text("junk/a.tmp") + "\n释放空间: 1.00 B\n清理文件: 1 个\n");
    EXPECT_FALSE(std::filesystem::exists(work.path("junk/a.tmp")));
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.err, "--tmp : 路径为空\n");
}

// TEMP and TMP as the system gives them: a value that names no folder by
// itself is listed with the reason, and a cleanup reports it.
TEST(CliCleanup, UnusableTempVariablesAreListedWithTheReason) {
    TempTree scratch;
    const ScopedVariable temp("TEMP", "relative"), tmp("TMP", "%SYSTEMDRIVE%\\Temp");
    const ProgramResult listing = run_cli({"cleanup"}, scratch);
    EXPECT_EQ(listing.status, 0);
    EXPECT_NE(
        listing.out.find(
            "  TEMP=relative\t不会清理: 不是完整路径，会落在当前文件夹中，为安全起见未清理\n"),
        std::string::npos)
        << listing.out;
    EXPECT_NE(
        listing.out.find(
            "  TMP=%SYSTEMDRIVE%\\Temp\t不会清理: 值含有未展开的变量（%…%），为安全起见未清理\n"),
        std::string::npos)
        << listing.out;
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
