// The drive cleanup's catalogue, folder sizing and engine on fixture drives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stop_token>

#include "cleanup/core/cleanup_catalogue.h"
#include "cleanup/core/cleanup_engine.h"
#include "cleanup/core/cleanup_texts.h"
#include "cleanup/core/drive_analysis.h"
#include "cleanup/core/folder_size.h"
#include "tests/support/fixed_times.h"
#include "tests/support/temp_tree.h"

#ifdef _WIN32
#include "platform/win_handle.h"
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/support/unprivileged.h"
#endif

namespace vantorel {
namespace {

using testing::absolute;
using testing::exists_as_entry;
using testing::kDay;
using testing::kNow;
using testing::native;
using testing::set_modified_time;
using testing::TempTree;
using Paths = std::vector<NativeString>;

// A fixture drive: the drive root, a home folder and a TEMP of their own.
struct FixtureDrive {
    // The fixture's own temporary tree stands in for a drive: the temp, local and Users/me folders
    // all sit under its root, so nothing outside it can be cleaned.
    TempTree drive;
    // TEMP and TMP both name drive/temp, so the temp_files category meets that folder twice. Local
    // app data is drive/local, Users/me follows it, the drive root is fifth, and the last two
    // values stay empty.
    CleanupEnvironment environment() const {
        return {drive.path("temp"),
                drive.path("temp"),
                drive.path("local"),
                drive.path("Users/me"),
                drive.root(),
                {},
                {}};
    }
    // Builds the catalogue from the same environment it then cleans with, and passes the fixed
    // kNow so age-based rules such as the log cutoff give the same answer on every run.
    CleanupResult clean(const std::vector<std::string>& keys,
                        const CleanupEnvironment& environment) const {
        return clean_categories(safe_cleanup_paths(environment), keys, environment, kNow);
    }
    // Cleans against the fixture's default environment; tests that change TEMP or TMP call the
    // overload above with their own copy.
    CleanupResult clean(const std::vector<std::string>& keys) const {
        return clean(keys, environment());
    }
};

// Finds the category by key through a projection on CleanupCategory::key and dereferences the
// result unchecked, so the key must be in the catalogue.
std::vector<NativeString> patterns_of(const CleanupCatalogue& catalogue, std::string_view key) {
    return std::ranges::find(catalogue, key, &CleanupCategory::key)->paths;
}

// Only the drive root is set here. Every other variable is empty, which shows the defaults and
// which categories come out with no paths.
TEST(CleanupCatalogue, HasTheSixCategoriesInOrderWithTheirRisks) {
    const CleanupCatalogue catalogue =
        safe_cleanup_paths({{}, {}, {}, {}, absolute("/drive"), {}, {}});
    std::vector<std::string> keys, names;
    for (const CleanupCategory& category : catalogue) {
        keys.push_back(category.key);
        names.push_back(category.name);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"temp_files", "recycle_bin", "browser_cache",
                                              "windows_update", "log_files", "old_windows"}));
    EXPECT_EQ(names, (std::vector<std::string>{"临时文件", "回收站", "浏览器缓存",
                                               "Windows更新缓存", "日志文件", "旧版Windows"}));
    // The last category is old_windows, and it is the one expected at medium risk.
    EXPECT_EQ(catalogue.back().risk, CleanupRisk::medium);
    // Index 4 is log_files, whose description states the 30-day rule the log test below relies on.
    EXPECT_EQ(catalogue[4].description, "系统日志文件（保留最近30天）");
    // Unset TEMP and TMP stand for the drive's Temp folder.
    EXPECT_EQ(patterns_of(catalogue, "temp_files"),
              (Paths{absolute("/drive/Temp/*"), absolute("/drive/Temp/*"),
                     absolute("/drive/Windows/Temp/*")}));
    // With no local app data value there is no base folder to join, so the category lists no
    // patterns at all.
    EXPECT_TRUE(patterns_of(catalogue, "browser_cache").empty());  // no LOCALAPPDATA
}

// The values are an empty TEMP, a relative TMP and a local app data folder ending in a separator.
TEST(CleanupCatalogue, DropsEmptyAndRelativeValuesAndJoinsTheWindowsWay) {
    const CleanupCatalogue catalogue = safe_cleanup_paths({NativeString(),
                                                           native("relative/tmp"),
                                                           absolute("/local/"),
                                                           {},
                                                           absolute("/drive"),
                                                           {},
                                                           {}});
    // Neither the empty TEMP nor the relative TMP adds a pattern, so only the drive's Windows/Temp
    // pattern is left.
    EXPECT_EQ(patterns_of(catalogue, "temp_files"), Paths{absolute("/drive/Windows/Temp/*")});
    const auto browsers = patterns_of(catalogue, "browser_cache");
    // Three browser patterns come out of the one local folder: Chrome first and Firefox last. The
    // trailing separator on the local folder must not double up in any of them.
    ASSERT_EQ(browsers.size(), 3u);
    EXPECT_EQ(browsers[0], absolute("/local/Google/Chrome/User Data/Default/Cache/*"));
    // The base folder of the Firefox pattern has no wildcard segment left in it and ends in
    // Profiles/cache2.
    EXPECT_EQ(base_folder(browsers[2]), absolute("/local/Mozilla/Firefox/Profiles/cache2"));

    // A bare drive takes no separator.
    EXPECT_EQ(windows_join(native("C:"), native("*")), native("C:*"));
    // A trailing separator on the base joins the same way as no separator, and base_folder then
    // recovers the base without it.
    EXPECT_EQ(windows_join(absolute("/tmp/"), native("*")),
              windows_join(absolute("/tmp"), native("*")));
    EXPECT_EQ(base_folder(windows_join(absolute("/tmp/"), native("*"))), absolute("/tmp"));
}

TEST(GetFolderSize, CountsFilesDownToItsDepthLimitAndNoLinks) {
    // The links point into a second tree so that following them would add bytes that do not belong
    // to the measured folder.
    TempTree tree, outside;
    tree.file("top/a.bin", std::string(10, 'a'));
    tree.file("top/1/b.bin", std::string(20, 'b'));
    tree.file("top/1/2/c.bin", std::string(40, 'c'));
    tree.file("deep/1/2/3/4/5/d.bin", std::string(7, 'd'));
#ifndef _WIN32  // links to files: Windows needs privileges for them, and under Wine a Linux one
                // looks like its target
    outside.file("big.bin", std::string(1000, 'x'));
    // The 1000-byte target would make a followed link obvious: the expected 70 has 10 + 20 + 40
    // and nothing more.
    tree.symlink(outside.path("big.bin"), "top/link.bin");
    tree.symlink(outside.root(), "top/link_dir");
#endif
    // The default depth reaches c.bin, giving 10 + 20 + 40 = 70, and both links add nothing.
    EXPECT_EQ(get_folder_size(tree.path("top")), 70u);
    // Depth counts the folder itself as level 1, so depth 2 covers top and top/1: 10 + 20 = 30,
    // and c.bin in top/1/2 is left out.
    EXPECT_EQ(get_folder_size(tree.path("top"), 2), 30u);
    EXPECT_EQ(get_folder_size(tree.path("deep"), 3), 0u);
    EXPECT_EQ(get_folder_size(tree.path("deep"), 5), 0u);
    // d.bin sits in the sixth level (deep, 1, 2, 3, 4, 5), so it is counted only from depth 6 on;
    // depths 3 and 5 give 0.
    EXPECT_EQ(get_folder_size(tree.path("deep"), 6), 7u);
    // A folder that does not exist sizes to 0 rather than failing.
    EXPECT_EQ(get_folder_size(tree.path("missing")), 0u);
}

TEST(FolderShares, AllZeroSizesGiveZeroShares) {
    // With a zero total no share can be a fraction of it, so every row gets 0.0 while keeping its
    // name and order.
    const auto rows = folder_shares({{"Windows", 0}, {"Users", 0}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Windows");
    EXPECT_EQ(rows[0].share, 0.0);
    EXPECT_EQ(rows[1].share, 0.0);
}

TEST(CleanCategories, MissingFoldersGiveNothingAndNoErrors) {
    FixtureDrive fixture;
    // All six keys run on a drive where none of their folders exist. Each must be skipped quietly,
    // not reported as an error.
    const CleanupResult result = fixture.clean({"temp_files", "recycle_bin", "browser_cache",
                                                "windows_update", "log_files", "old_windows"});
    EXPECT_EQ(result.cleaned_size, 0u);
    EXPECT_EQ(result.cleaned_count, 0u);
    EXPECT_TRUE(result.errors.empty());
}

TEST(CleanCategories, RemovesEveryTopLevelEntryAndCountsEachOnce) {
    FixtureDrive fixture;
    fixture.drive.file("temp/a.tmp", "12345");
    fixture.drive.file("temp/b.tmp", "12");
    fixture.drive.file("temp/.hidden", "1");
    fixture.drive.file("temp/dir1/x/y.tmp", "1234");
    fixture.drive.folder("temp/dir2");
    // TEMP and TMP name the same folder: the second pass finds it empty.
    const CleanupResult result = fixture.clean({"temp_files"});
    // Five top-level entries are a.tmp, b.tmp, .hidden, dir1 and dir2; the hidden file counts like
    // any other. Each folder counts as one entry.
    EXPECT_EQ(result.cleaned_count, 5u);
    // 5 + 2 + 1 + 4 = 12 bytes: dir1 brings the 4 bytes of its nested file, and the empty dir2
    // adds to the count but not the size.
    EXPECT_EQ(result.cleaned_size, 12u);
    EXPECT_TRUE(result.errors.empty());
    // Only the contents go; the TEMP folder itself must remain, now empty.
    EXPECT_TRUE(exists_as_entry(fixture.drive.path("temp")));
    EXPECT_TRUE(std::filesystem::is_empty(fixture.drive.path("temp")));
}

// The progress names each category as it starts and each entry before it
// goes; a stop asked for meanwhile leaves the entries after it in place.
TEST(CleanCategories, ReportsItsProgressAndStopsBetweenEntries) {
    FixtureDrive fixture;
    fixture.drive.file("temp/a.tmp", "1");
    fixture.drive.file("temp/b.tmp", "2");
    fixture.drive.file("temp/c.tmp", "3");
    const CleanupEnvironment environment = fixture.environment();
    std::vector<std::string> seen;
    std::stop_source stop;
    // total is the number of categories asked for (2), and done counts the categories already
    // finished, not entries.
    const CleanupResult result = clean_categories(
        safe_cleanup_paths(environment), {"temp_files", "log_files"}, environment, kNow,
        CleanupMode::remove, stop.get_token(), [&](const CleanupProgress& at) {
            seen.push_back(std::to_string(at.done) + "/" + std::to_string(at.total) + " " +
                           display_text(last_name(at.current)));
            if (!at.current.empty()) {
                // The stop comes from inside the first entry's report, yet that entry is still
                // removed, because the stop is checked only between entries.
                stop.request_stop();  // after the first entry
            }
        });
    EXPECT_EQ(result.cleaned_count, 1u);
    ASSERT_GE(seen.size(), 3u);
    // The first report opens the category with an empty current path; the second names an entry,
    // so it has text after the prefix.
    EXPECT_EQ(seen[0], "0/2 ");
    EXPECT_EQ(seen[1].substr(0, 4), "0/2 ");
    EXPECT_NE(seen[1], "0/2 ");
    EXPECT_EQ(seen.back(), "1/2 ");  // the next category starts, and finds the stop
    // Which of the three files goes first depends on listing order, so the test counts survivors
    // instead of naming one.
    std::size_t left = 0;
    for (const char* name : {"temp/a.tmp", "temp/b.tmp", "temp/c.tmp"}) {
        left += exists_as_entry(fixture.drive.path(name)) ? 1 : 0;
    }
    EXPECT_EQ(left, 2u);
}

#ifndef _WIN32  // see above
TEST(CleanCategories, NeverDeletesThroughALinkAtAnyDepth) {
    FixtureDrive fixture;
    TempTree outside;
    outside.file("documents/thesis.doc", "precious");
    // One link sits directly in Windows/Temp and another is buried two folders down, so both the
    // top-level path and the recursive path are exercised.
    fixture.drive.symlink(outside.path("documents"), "Windows/Temp/link_to_docs");
    fixture.drive.symlink(outside.path("documents"), "Windows/Temp/cache/deep/link_to_docs");
    fixture.drive.file("Windows/Temp/cache/deep/junk.tmp", "x");
    // Whether the removal follows a link shows in thesis.doc: it survives only if neither link is
    // followed.
    const CleanupResult result = fixture.clean({"temp_files"});
    EXPECT_TRUE(exists_as_entry(outside.path("documents/thesis.doc")));
    // The cache folder goes as one entry, removing the deep link itself but not its target. The
    // top-level link is refused instead.
    EXPECT_EQ(result.cleaned_count, 1u);  // the folder "cache", with the deep link in it
    ASSERT_EQ(result.errors.size(), 1u);
    // rfind at position 0 is a prefix test: the single error must start with the link's path and
    // ": ".
    EXPECT_EQ(result.errors[0].rfind(fixture.drive.text("Windows/Temp/link_to_docs") + ": ", 0),
              0u);
    EXPECT_TRUE(exists_as_entry(fixture.drive.path("Windows/Temp/link_to_docs")));
}
#endif

TEST(CleanCategories, RefusesBaseFoldersThatReachTooFar) {
    FixtureDrive fixture;
    fixture.drive.file("Users/me/Documents/cv.doc", "mine");
    fixture.drive.file("Windows/system.dll", "os");
    fixture.drive.file("loose.txt", "x");
    CleanupEnvironment environment = fixture.environment();
    // Each TEMP value reaches too far: the drive root, the user's folder, its parent, the user's
    // folder spelled through "..", and Windows.
    for (const NativeString& temp :
         {fixture.drive.root(), fixture.drive.path("Users/me"), fixture.drive.path("Users"),
          fixture.drive.path("Users/me/../me"), fixture.drive.path("Windows")}) {
        // TEMP and TMP get the same value, so each case must give one refusal, not two.
        environment.temp = environment.tmp = temp;
        const CleanupResult result = fixture.clean({"temp_files"}, environment);
        EXPECT_EQ(result.cleaned_count, 0u) << display_text(temp);
        EXPECT_EQ(result.errors.size(), 1u) << display_text(temp);  // TEMP and TMP are one
    }
    // Files in every refused folder must still be on disk after all five runs.
    EXPECT_TRUE(exists_as_entry(fixture.drive.path("Users/me/Documents/cv.doc")));
    EXPECT_TRUE(exists_as_entry(fixture.drive.path("Windows/system.dll")));
    EXPECT_TRUE(exists_as_entry(fixture.drive.path("loose.txt")));
}

// Firefox keeps a cache in every profile: the "*" between separators stands
// for each profile folder.
TEST(CleanCategories, EmptiesTheCacheOfEveryBrowserProfile) {
    FixtureDrive fixture;
    // Two profiles each hold a cache2 folder. places.sqlite sits beside cache2 and lies outside
    // every pattern.
    fixture.drive.file("local/Mozilla/Firefox/Profiles/a1.default/cache2/entries/x", "12");
    fixture.drive.file("local/Mozilla/Firefox/Profiles/b2.work/cache2/doomed", "3");
    fixture.drive.file("local/Mozilla/Firefox/Profiles/b2.work/places.sqlite", "keep");
    const CleanupResult result = fixture.clean({"browser_cache"});
    // The entries folder (2 bytes) and doomed (1 byte) are the top-level entries of the two cache2
    // folders: count 2, size 3.
    EXPECT_EQ(result.cleaned_count, 2u);
    EXPECT_EQ(result.cleaned_size, 3u);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_TRUE(
        exists_as_entry(fixture.drive.path("local/Mozilla/Firefox/Profiles/a1.default/cache2")));
    EXPECT_TRUE(exists_as_entry(
        fixture.drive.path("local/Mozilla/Firefox/Profiles/b2.work/places.sqlite")));
    EXPECT_FALSE(exists_as_entry(
        fixture.drive.path("local/Mozilla/Firefox/Profiles/b2.work/cache2/doomed")));
}

// A TEMP, TMP or LOCALAPPDATA that names no folder by itself is neither
// resolved against the working folder nor dropped without a word: it is
// listed with its reason, and a cleanup reports it as refused.
TEST(CleanCategories, UnusableFolderVariablesAreReportedNotResolved) {
    // Each value is bad in a different way: relative, empty, quoted, or holding an unexpanded %…%
    // variable.
    const struct {
        NativeString value;
        std::string_view reason;
    } cases[] = {
        {native("tmp"), "不是完整路径，会落在当前文件夹中，为安全起见未清理"},
        {NativeString(), "值为空，为安全起见未清理"},
        {native_from_utf8("\"") + absolute("/tmp") + native_from_utf8("\""),
         "值带有引号，为安全起见未清理"},
        {native_from_utf8("%USERPROFILE%") + native("/tmp"),
         "值含有未展开的变量（%…%），为安全起见未清理"},
    };
    for (const auto& c : cases) {
        FixtureDrive fixture;
        // These files sit where a relative "tmp" or a Chrome cache path would land if resolved
        // against the working folder, so their survival shows no resolution happened.
        fixture.drive.file("work/tmp/keep.txt", "x");
        fixture.drive.file("work/Google/Chrome/User Data/Default/Cache/keep.bin", "x");
        const auto previous = std::filesystem::current_path();
        // The working folder is moved into work so that resolving against it would hit the files
        // above.
        std::filesystem::current_path(fixture.drive.path("work"));
        CleanupEnvironment environment = fixture.environment();
        // TMP keeps its valid value, so temp_files has exactly one unusable entry (TEMP), while
        // browser_cache has only the bad LOCALAPPDATA.
        environment.temp = environment.local_app_data = c.value;
        const CleanupCatalogue catalogue = safe_cleanup_paths(environment);
        const CleanupResult result =
            clean_categories(catalogue, {"temp_files", "browser_cache"}, environment, kNow);
        // The working folder is restored before any assertion, so a failing ASSERT cannot leave
        // later tests running in the fixture.
        std::filesystem::current_path(previous);
        const std::string shown = display_text(c.value);
        // Index 0 is temp_files, by the order checked in the catalogue test.
        const auto& temp_files = catalogue[0];
        ASSERT_EQ(temp_files.unusable.size(), 1u) << shown;
        EXPECT_EQ(temp_files.unusable[0].variable, "TEMP");
        EXPECT_EQ(unusable_folder_text(temp_files.unusable[0]),
                  "TEMP=" + shown + ": " + std::string(c.reason));
        // Each unusable variable becomes one error, TEMP before LOCALAPPDATA, with the same text
        // unusable_folder_text gives, and each counts as refused.
        EXPECT_EQ(result.errors, (std::vector<std::string>{
                                     "TEMP=" + shown + ": " + std::string(c.reason),
                                     "LOCALAPPDATA=" + shown + ": " + std::string(c.reason)}));
        EXPECT_EQ(result.refused, 2u) << shown;
        EXPECT_EQ(result.cleaned_count, 0u) << shown;
        EXPECT_TRUE(exists_as_entry(fixture.drive.path("work/tmp/keep.txt"))) << shown;
        EXPECT_TRUE(exists_as_entry(
            fixture.drive.path("work/Google/Chrome/User Data/Default/Cache/keep.bin")));
    }
}

// The summary says why entries stayed: the guards' refusals are not
// "possibly in use".
TEST(CleanupTexts, TheFailureSummaryNamesEachCause) {
    // The arguments are read as total failures, then those needing administrator rights, then
    // those refused by the guards. Any failures not covered by the last two are put down as
    // possibly in use.
    EXPECT_EQ(texts::cleanup_failures(2), "⚠️ 2 个文件清理失败（可能被占用）");
    EXPECT_EQ(texts::cleanup_failures(2, 2),
              "⚠️ 2 个文件清理失败（需要管理员权限）");
    EXPECT_EQ(
        texts::cleanup_failures(3, 1),
        "⚠️ 3 个文件清理失败（1 个需要管理员权限，其余可能被占用）");
    EXPECT_EQ(texts::cleanup_failures(2, 0, 2),
              "⚠️ 2 个文件清理失败（为安全起见未清理）");
    EXPECT_EQ(texts::cleanup_failures(3, 0, 1),
              "⚠️ 3 个文件清理失败（1 "
              "个为安全起见未清理，其余可能被占用）");
    EXPECT_EQ(texts::cleanup_failures(3, 2, 1),
              "⚠️ 3 个文件清理失败（1 "
              "个为安全起见未清理，其余需要管理员权限）");
    // All three causes: of 6, 1 is refused and 2 need rights, so 3 are left for "possibly in use".
    EXPECT_EQ(texts::cleanup_failures(6, 2, 1),
              "⚠️ 6 个文件清理失败（1 个为安全起见未清理，2 "
              "个需要管理员权限，其余可能被占用）");
}

TEST(CleanCategories, LogFoldersKeepTheLastThirtyDays) {
    FixtureDrive fixture;
    // Old means 90 days before kNow, well past the 30-day limit.
    const auto old = [&](std::string_view relative) {
        set_modified_time(fixture.drive.path(relative), kNow - 90 * kDay);
    };
    fixture.drive.file("Windows/Logs/recent.log", "r");
    set_modified_time(fixture.drive.path("Windows/Logs/recent.log"), kNow - 2 * kDay);
    fixture.drive.file("Windows/Logs/old.log", "o");
    old("Windows/Logs/old.log");
    fixture.drive.file("Windows/Logs/old_dir/a.log", "a");
    old("Windows/Logs/old_dir/a.log");
    // The folder's time is set after its file: creating a.log changed the folder's time, which
    // would otherwise make it look recent.
    old("Windows/Logs/old_dir");
    fixture.drive.file("Windows/Panther/setup/today.log", "t");
    set_modified_time(fixture.drive.path("Windows/Panther/setup/today.log"), kNow);
    // setup has an old time of its own but holds today's file, and the count of 2 (old.log and
    // old_dir) shows setup was not removed.
    old("Windows/Panther/setup");
    const CleanupResult result = fixture.clean({"log_files"});
    EXPECT_EQ(result.cleaned_count, 2u);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_TRUE(exists_as_entry(fixture.drive.path("Windows/Logs/recent.log")));
    EXPECT_FALSE(exists_as_entry(fixture.drive.path("Windows/Logs/old.log")));
    EXPECT_FALSE(exists_as_entry(fixture.drive.path("Windows/Logs/old_dir")));
    EXPECT_TRUE(exists_as_entry(fixture.drive.path("Windows/Panther/setup/today.log")));
}

#ifndef _WIN32  // sockets, FIFOs and devices
// A socket bound at `path`, left in place when the descriptor closes.
bool make_socket(const NativeString& path) {
    // The address is zeroed so the copied path ends with a NUL byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that leaves no room for the terminator cannot be bound; the tests ASSERT on the false
    // that follows.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket's entry on disk, and that entry stays after close, which is what the
    // cleanup must find.
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// The X server's, ssh agents' and tmux's sockets live in subfolders of the
// temporary folder: they stay at any depth, with the folders holding them,
// and the preview counts them as the cleanup does.
TEST(CleanCategories, LeavesSocketsFifosAndDevicesAtAnyDepthAndCountsThem) {
    FixtureDrive fixture;
    fixture.drive.folder("temp/.X11-unix");
    fixture.drive.folder("temp/ssh-XYZ/deeper");
    fixture.drive.folder("temp/tmux-0");
    ASSERT_TRUE(make_socket(fixture.drive.path("temp/.X11-unix/X0")));
    ASSERT_TRUE(make_socket(fixture.drive.path("temp/ssh-XYZ/agent.123")));
    ASSERT_TRUE(make_socket(fixture.drive.path("temp/tmux-0/default")));
    ASSERT_EQ(::mkfifo(fixture.drive.path("temp/ssh-XYZ/deeper/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(fixture.drive.path("temp/top.pipe").c_str(), 0600), 0);
    // Three sockets plus two FIFOs make five special entries before the optional device.
    std::size_t specials = 5;
    // Making a character device succeeds only with privilege, so it is counted only when mknod
    // returns 0.
    if (::mknod(fixture.drive.path("temp/tmux-0/null").c_str(), S_IFCHR | 0600, makedev(1, 3)) ==
        0) {
        ++specials;  // root may make a device
    }
    // Ordinary files sit next to the specials: they must go while the folders holding specials
    // stay.
    fixture.drive.file("temp/ssh-XYZ/deeper/junk.tmp", "123");
    fixture.drive.file("temp/ssh-XYZ/old.tmp", "45");
    fixture.drive.file("temp/plain/junk.tmp", "6");

    const CleanupEnvironment environment = fixture.environment();
    // The preview runs first on the untouched tree and must report the same number of specials as
    // the real cleanup after it.
    const CleanupResult preview = clean_categories(safe_cleanup_paths(environment), {"temp_files"},
                                                   environment, kNow, CleanupMode::preview);
    const CleanupResult result = fixture.clean({"temp_files"});
    for (const CleanupResult* run : {&preview, &result}) {
        EXPECT_EQ(run->special_left, specials);
        // The message runs only when the expectation fails, that is when errors is not empty, so
        // front() has an element.
        EXPECT_TRUE(run->errors.empty()) << run->errors.front();
    }
    for (const char* kept : {"temp/.X11-unix/X0", "temp/ssh-XYZ/agent.123",
                             "temp/ssh-XYZ/deeper/pipe", "temp/tmux-0/default", "temp/top.pipe"}) {
        EXPECT_TRUE(exists_as_entry(fixture.drive.path(kept))) << kept;
    }
    // temp/plain holds nothing special, so the whole folder goes as one entry.
    for (const char* gone :
         {"temp/ssh-XYZ/deeper/junk.tmp", "temp/ssh-XYZ/old.tmp", "temp/plain"}) {
        EXPECT_FALSE(exists_as_entry(fixture.drive.path(gone))) << gone;
    }
}
#endif

#ifdef _WIN32
// Here the entry is a folder with a file that another program holds open
// without sharing deletion.
TEST(CleanCategories, AnUndeletableEntryIsOneErrorAndTheRestStillGoes) {
    FixtureDrive fixture;
    const NativeString held = fixture.drive.file("Windows/Temp/locked/inside.tmp", "x");
    fixture.drive.file("Windows/Temp/free.tmp", "x");
    fixture.drive.file("Windows/Temp/free_dir/y.tmp", "y");
    // Opening with FILE_SHARE_READ alone denies delete sharing, so inside.tmp cannot be removed
    // while the handle is open.
    const win::Handle holder(::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.valid());
    const CleanupResult result = fixture.clean({"temp_files"});
    // free.tmp and free_dir go; the locked folder is the one entry that fails.
    EXPECT_EQ(result.cleaned_count, 2u);
    ASSERT_EQ(result.errors.size(), 1u);
    // The error names the top-level entry, locked, not the file inside it.
    EXPECT_EQ(result.errors[0].rfind(fixture.drive.text("Windows/Temp/locked") + ": ", 0), 0u);
    EXPECT_TRUE(exists_as_entry(held));
    EXPECT_FALSE(exists_as_entry(fixture.drive.path("Windows/Temp/free.tmp")));
}
#else
// Root removes anything whatever its permission bits, so the engine runs in
// a child that has dropped to an unprivileged user.
TEST(CleanCategories, AnUndeletableEntryIsOneErrorAndTheRestStillGoes) {
    FixtureDrive fixture;
    fixture.drive.file("Windows/Temp/locked/inside.tmp", "x");
    fixture.drive.file("Windows/Temp/free.tmp", "x");
    fixture.drive.file("Windows/Temp/free_dir/y.tmp", "y");
    ::chmod(fixture.drive.root().c_str(), 0777);
    // The folders on the way to free.tmp and free_dir are opened to everyone so the unprivileged
    // child can remove them.
    for (const char* folder : {"Windows", "Windows/Temp", "Windows/Temp/free_dir"}) {
        ::chmod(fixture.drive.path(folder).c_str(), 0777);
    }
    ::chmod(fixture.drive.path("Windows/Temp/free.tmp").c_str(), 0666);
    ::chmod(fixture.drive.path("Windows/Temp/locked").c_str(), 0555);
    // The child reports through lines: the cleaned count first, then each error.
    const auto lines = testing::run_unprivileged([&] {
        const CleanupResult result = fixture.clean({"temp_files"});
        std::vector<std::string> lines{std::to_string(result.cleaned_count)};
        lines.insert(lines.end(), result.errors.begin(), result.errors.end());
        return lines;
    });
    ::chmod(fixture.drive.path("Windows/Temp/locked").c_str(), 0755);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2");
    // The one error starts with the locked folder's path followed by ": ".
    EXPECT_EQ(lines[1].rfind(fixture.drive.path("Windows/Temp/locked") + ": ", 0), 0u);
    EXPECT_TRUE(exists_as_entry(fixture.drive.path("Windows/Temp/locked/inside.tmp")));
    EXPECT_FALSE(exists_as_entry(fixture.drive.path("Windows/Temp/free.tmp")));
}
#endif

}  // namespace
}  // namespace vantorel
