// What the cleanup must never empty, however the environment, links, mounts
// or another process present it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "cleanup/core/cleanup_catalogue.h"
#include "cleanup/core/cleanup_engine.h"
#include "tests/support/fixed_times.h"
#include "tests/support/temp_tree.h"

#ifndef _WIN32
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::kDay;
using testing::kNow;
using testing::set_modified_time;
using testing::TempTree;

std::size_t files_below(const NativeString& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
}

// A drive of its own with a home, and TEMP and TMP set per case.
struct Drive {
    TempTree drive;
    CleanupEnvironment environment(const NativeString& temp) const {
        return {temp, temp, {}, drive.path("Users/me"), drive.root(), {}, {}};
    }
    CleanupResult clean(const NativeString& temp, CleanupMode mode = CleanupMode::remove,
                        const std::string& key = "temp_files") const {
        const CleanupEnvironment env = environment(temp);
        return clean_categories(safe_cleanup_paths(env), {key}, env, kNow, mode);
    }
};

// Each of these holds the user's files or the system: a TEMP set to it is
// refused and nothing in it goes.
TEST(CleanupGuard, RefusesTheSystemAndUserFoldersOfTheDrive) {
    for (const char* folder :
         {"Windows", "Windows/System32", "Windows/SysWOW64", "Windows/Fonts", "ProgramData",
          "Program Files", "Users", "Users/me", "Users/me/AppData", "Users/me/AppData/Local",
          "Users/me/AppData/Roaming", "Users/me/AppData/LocalLow"}) {
        Drive d;
        d.drive.file(std::string(folder) + "/precious.dat", "keep");
        const CleanupResult result = d.clean(d.drive.path(folder));
        EXPECT_EQ(result.cleaned_count, 0u) << folder;
        EXPECT_EQ(result.errors.size(), 1u) << folder;  // TEMP and TMP are one folder
        EXPECT_TRUE(fs::exists(d.drive.path(std::string(folder) + "/precious.dat"))) << folder;
    }
}

// Other users' files are as precious as the user's own: every profile of
// the drive's Users folder (Public too) and every home the system lists is
// refused with its own folders, and so is a folder holding one; a temporary
// folder inside another profile is still emptied.
TEST(CleanupGuard, RefusesEveryUsersProfileAndItsOwnFolders) {
    const char* const precious[] = {"Users/bob/Documents/cv.doc",
                                    "Users/bob/AppData/Local/app.db",
                                    "Users/Public/Documents/shared.doc",
                                    "Users/Default/NTUSER.DAT",
                                    "people/carol/notes.txt",
                                    "people/carol/Desktop/todo.txt"};
    for (const char* folder : {"Users/bob", "Users/bob/Documents", "Users/bob/AppData/Local",
                               "Users/Public", "Users/Public/Documents", "Users/Default", "people",
                               "people/carol", "people/carol/Desktop"}) {
        Drive d;
        for (const char* file : precious) {
            d.drive.file(file, "keep");
        }
        CleanupEnvironment env = d.environment(d.drive.path(folder));
        env.user_homes = {d.drive.path("people/carol")};
        const CleanupResult result =
            clean_categories(safe_cleanup_paths(env), {"temp_files"}, env, kNow);
        EXPECT_EQ(result.cleaned_count, 0u) << folder;
        EXPECT_EQ(result.errors.size(), 1u) << folder;
        for (const char* file : precious) {
            EXPECT_TRUE(fs::exists(d.drive.path(file))) << folder << ": " << file;
        }
    }
    Drive d;
    d.drive.file("Users/bob/AppData/Local/Temp/junk.tmp", "x");
    const CleanupResult result = d.clean(d.drive.path("Users/bob/AppData/Local/Temp"));
    EXPECT_EQ(result.cleaned_count, 1u);
    EXPECT_TRUE(result.errors.empty());
}

// The catalogue's own folders inside Windows are emptied as before.
TEST(CleanupGuard, EmptiesTheCatalogueFoldersInsideWindows) {
    Drive d;
    d.drive.file("Windows/Temp/a.tmp", "x");
    d.drive.file("Windows/SoftwareDistribution/Download/b.cab", "x");
    const CleanupEnvironment env = d.environment(d.drive.path("temp"));
    const CleanupResult result =
        clean_categories(safe_cleanup_paths(env), {"temp_files", "windows_update"}, env, kNow);
    EXPECT_EQ(result.cleaned_count, 2u);
    EXPECT_TRUE(result.errors.empty());
}

#ifndef _WIN32  // links, exchanges and mounts as Linux makes them; windows_links_test.cpp
                // checks Linux links to folders under Wine

// The home reached through a link has real parents that its text does not
// show: TEMP set to the real parent must still be refused.
TEST(CleanupGuard, ProtectsAHomeReachedThroughALink) {
    Drive d;
    d.drive.file("real/people/me/thesis.doc", "mine");
    d.drive.symlink(d.drive.path("real/people/me"), "me_link");
    CleanupEnvironment env = d.environment(d.drive.path("real/people"));
    env.user_profile = d.drive.path("me_link");
    const CleanupResult result =
        clean_categories(safe_cleanup_paths(env), {"temp_files"}, env, kNow);
    EXPECT_EQ(result.cleaned_count, 0u);
    EXPECT_EQ(result.errors.size(), 1u);
    EXPECT_TRUE(fs::exists(d.drive.path("real/people/me/thesis.doc")));
}

// The system's own folders and every home of the user database, looked at
// without removing anything.
TEST(CleanupGuard, RefusesTheSystemFoldersAndEveryHome) {
    const CleanupEnvironment process = CleanupEnvironment::from_process(NativeString("/"));
    const passwd* own = ::getpwuid(::getuid());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(std::ranges::find(process.user_homes, NativeString(own->pw_dir)),
              process.user_homes.end());
    std::vector<NativeString> folders = {"/", "/etc", "/usr", "/var", "/home", "/root", "/boot"};
    folders.insert(folders.end(), process.user_homes.begin(), process.user_homes.end());
    for (const NativeString& folder : folders) {
        if (!fs::is_directory(folder)) {
            continue;
        }
        CleanupEnvironment env = process;
        env.temp = env.tmp = folder;
        const CleanupResult result = clean_categories(safe_cleanup_paths(env), {"temp_files"}, env,
                                                      kNow, CleanupMode::preview);
        EXPECT_EQ(result.cleaned_count, 0u) << folder;
        EXPECT_FALSE(result.errors.empty()) << folder;
    }
}

// A base folder given as a link is refused, not followed.
TEST(CleanupGuard, RefusesABaseThatIsALink) {
    Drive d;
    TempTree outside;
    outside.file("precious.dat", "keep");
    d.drive.symlink(outside.root(), "temp");
    const CleanupResult result = d.clean(d.drive.path("temp"));
    EXPECT_EQ(result.cleaned_count, 0u);
    EXPECT_EQ(result.errors.size(), 1u);
    EXPECT_TRUE(fs::exists(outside.path("precious.dat")));
}

// Another process exchanges the temp folder with a link to other files
// while the cleanup runs: whatever the timing, only the temp folder's own
// files may go.
TEST(CleanupGuard, ASwapOfTheBaseDuringTheCleanupReachesNothingElse) {
    constexpr int kFiles = 400;
    for (int round = 0; round < 4; ++round) {
        Drive d;
        TempTree precious;
        for (int i = 0; i < kFiles; ++i) {
            precious.file("doc" + std::to_string(i), "mine");
            d.drive.file("temp/junk" + std::to_string(i), "junk");
        }
        d.drive.symlink(precious.root(), "decoy");
        const NativeString temp = d.drive.path("temp"), decoy = d.drive.path("decoy");
        std::atomic<bool> started = false;
        std::jthread racer([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, decoy.c_str(), RENAME_EXCHANGE);
                started = true;
            }
        });
        while (!started) {
            std::this_thread::yield();
        }
        d.clean(temp);
        racer.request_stop();
        racer.join();
        EXPECT_EQ(files_below(precious.root()), static_cast<std::size_t>(kFiles)) << round;
    }
}

// A bind mount of another folder of the same file system is a boundary like
// any other mount; the preview decides as the removal does. Root may mount;
// elsewhere the case is skipped.
TEST(CleanupGuard, NeverEntersABindMountAndThePreviewAgrees) {
    Drive d;
    TempTree outside;
    outside.file("precious.dat", "keep");
    d.drive.file("temp/cache/junk.tmp", "x");
    d.drive.folder("temp/cache/mounted");
    d.drive.folder("temp/mounted_top");
    for (const char* point : {"temp/cache/mounted", "temp/mounted_top"}) {
        if (::mount(outside.root().c_str(), d.drive.path(point).c_str(), nullptr, MS_BIND,
                    nullptr) != 0) {
            GTEST_SKIP() << "cannot mount here";
        }
    }
    const CleanupResult preview = d.clean(d.drive.path("temp"), CleanupMode::preview);
    const CleanupResult removal = d.clean(d.drive.path("temp"));
    for (const char* point : {"temp/cache/mounted", "temp/mounted_top"}) {
        ::umount(d.drive.path(point).c_str());
    }
    EXPECT_TRUE(fs::exists(outside.path("precious.dat")));
    EXPECT_EQ(preview.cleaned_count, 0u);
    EXPECT_EQ(preview.errors, removal.errors);
    EXPECT_EQ(removal.cleaned_count, 0u);
    ASSERT_EQ(removal.errors.size(), 2u);
    EXPECT_FALSE(fs::exists(d.drive.path("temp/cache/junk.tmp")));  // the rest of it went
}

#endif

// A log written today deep inside an old folder keeps the folder.
TEST(CleanupGuard, ARecentLogAtAnyDepthKeepsItsFolder) {
    Drive d;
    const std::string deep = "Windows/Logs/old/1/2/3/4/5/6";
    d.drive.file(deep + "/today.log", "t");
    set_modified_time(d.drive.path(deep + "/today.log"), kNow);
    for (std::string folder = deep; folder != "Windows/Logs";
         folder = folder.substr(0, folder.rfind('/'))) {
        set_modified_time(d.drive.path(folder), kNow - 90 * kDay);
    }
    const CleanupResult result = d.clean(d.drive.path("temp"), CleanupMode::remove, "log_files");
    EXPECT_EQ(result.cleaned_count, 0u);
    EXPECT_TRUE(fs::exists(d.drive.path(deep + "/today.log")));
}

}  // namespace
}  // namespace vantorel
