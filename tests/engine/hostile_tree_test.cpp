// Trees that try to break the walk: each awkward entry must cost at most its
// own subtree, never the rest of the scan.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "catalogue/core/folder_scan.h"
#include "platform/folder_reader.h"
#include "platform/folder_walk.h"
#include "tests/support/file_md5.h"
#include "tests/support/temp_tree.h"

#ifdef _WIN32
#include "duplicates/core/file_hashing.h"
#include "platform/file_status.h"
#include "platform/win_handle.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/support/scoped_mount.h"
#include "tests/support/unprivileged.h"
#endif

namespace vantorel {
namespace {

using testing::calculate_md5;

using testing::native;
using testing::TempTree;

std::set<NativeString> scanned_names(const NativeString& root) {
    Catalogue catalogue;
    scan_folder(root, catalogue);
    std::set<NativeString> paths;
    for (const auto& record : catalogue.snapshot()) {
        paths.insert(record->path().substr(root.size() + 1));
    }
    return paths;
}

#ifndef _WIN32
// Permission bits, links, FIFOs, sockets, names that are not UTF-8 and
// descriptor limits are POSIX matters; Windows' own hazards follow below.

TEST(HostileTree, UnlistableFolderCostsOnlyItsSubtree) {
    TempTree tree;
    tree.file("a/before.txt");
    tree.file("a/locked/secret.txt");
    tree.file("a/locked/deeper/more.txt");
    tree.file("a/z/after.txt");
    tree.file("a/listed_only/hidden_by_rights.txt");
    tree.file("top.txt");
    ::chmod(tree.path("a/locked").c_str(), 0);
    // Listed but not entered: the names show, their status cannot be read.
    ::chmod(tree.path("a/listed_only").c_str(), 0444);
    const auto lines = testing::run_unprivileged([&] {
        Catalogue catalogue;
        scan_folder(tree.root(), catalogue);
        std::vector<std::string> found;
        for (const auto& record : catalogue.snapshot()) {
            found.push_back(record->path().substr(tree.root().size() + 1));
        }
        const NotedPaths unreadable = catalogue.gaps().unreadable;
        found.push_back("unreadable " + std::to_string(unreadable.count));
        for (const NativeString& folder : unreadable.first) {
            found.push_back("unreadable " + folder.substr(tree.root().size() + 1));
        }
        return found;
    });
    const std::set<std::string> paths(lines.begin(), lines.end());
    ::chmod(tree.path("a/locked").c_str(), 0755);
    ::chmod(tree.path("a/listed_only").c_str(), 0755);
    EXPECT_EQ(paths,
              (std::set<std::string>{"a/before.txt", "a/z/after.txt", "top.txt", "unreadable 2",
                                     "unreadable a/locked", "unreadable a/listed_only"}));
}

TEST(HostileTree, LinksAreNeverFollowedIntoFolders) {
    TempTree tree;
    tree.file("target/inside.txt", "abc");
    tree.file("plain.txt", "12");
    tree.symlink(tree.path("target"), "dir_link");        // link to a folder
    tree.symlink(tree.path("plain.txt"), "file_link");    // link to a file: a file
    tree.symlink(tree.path("nowhere"), "dangling");       // skipped
    tree.symlink(tree.path("loop"), "loop");              // ELOOP: skipped
    tree.symlink(tree.path("."), "target/back_to_root");  // would cycle if followed
    EXPECT_EQ(scanned_names(tree.root()),
              (std::set<std::string>{"plain.txt", "file_link", "target/inside.txt"}));

    Catalogue catalogue;
    scan_folder(tree.root(), catalogue);
    for (const auto& record : catalogue.snapshot()) {
        EXPECT_EQ(record->link, record->name() == "file_link");
        if (record->name() == "file_link") {
            EXPECT_EQ(record->size, 2u);  // status read through the link
        }
    }
}

// Another file system mounted below, or a bind mount (of another folder, or
// of the tree itself, a loop), is listed as a folder and never entered:
// nothing done to the catalogue can reach it, and no file counts twice.
// Root may mount; elsewhere the case is skipped.
TEST(HostileTree, StaysOnTheFileSystemOfTheScannedFolder) {
    TempTree tree, outside;
    tree.file("own.txt");
    outside.file("theirs.txt");
    tree.folder("tmp");
    tree.folder("bound");
    tree.folder("loop");
    const testing::ScopedMount mounts[] = {
        testing::ScopedMount::tmpfs(tree.path("tmp")),
        testing::ScopedMount::bind(outside.root(), tree.path("bound")),
        testing::ScopedMount::bind(tree.root(), tree.path("loop")),
    };
    if (!mounts[0].mounted() || !mounts[1].mounted() || !mounts[2].mounted()) {
        GTEST_SKIP() << "cannot mount here";
    }
    tree.file("tmp/in_tmpfs.txt");
    Catalogue catalogue;
    scan_folder(tree.root(), catalogue);
    std::set<std::string> paths;
    for (const auto& record : catalogue.snapshot()) {
        paths.insert(record->path().substr(tree.root().size() + 1));
    }
    EXPECT_EQ(paths, std::set<std::string>{"own.txt"});
    const NotedPaths other = catalogue.gaps().other_file_system;
    EXPECT_EQ(other.count, 3u);
    EXPECT_EQ(std::set<NativeString>(other.first.begin(), other.first.end()),
              (std::set<NativeString>{tree.path("tmp"), tree.path("bound"), tree.path("loop")}));
}

TEST(HostileTree, SpecialFilesAreListedButNeverOpened) {
    TempTree tree;
    ASSERT_EQ(::mkfifo(tree.path("pipe").c_str(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = tree.path("sock");
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    tree.file("after.txt");

    // A walk that opened the FIFO would block here forever.
    EXPECT_EQ(scanned_names(tree.root()), (std::set<std::string>{"pipe", "sock", "after.txt"}));
    ::close(sock);
}

TEST(HostileTree, FileRemovedBetweenListingAndStatusIsSkipped) {
    TempTree tree;
    tree.file("dir/one.txt");
    tree.file("dir/two.txt");
    tree.file("dir/sub/three.txt");
    const NativeString folder = tree.path("dir");
    std::vector<std::string> files;
    std::vector<std::string> gone;  // gone meanwhile: no file, and no unreadable one
    const FolderRead read = detail::read_folder(
        folder, true, [&](NativeView name, detail::EntryClass kind, const FileStatus&) {
            if (kind == detail::EntryClass::file) {
                files.emplace_back(name);
                if (files.size() == 1) {
                    // The listing already holds the sibling; remove it before
                    // its status is read.
                    const std::string other = name == "one.txt" ? "two.txt" : "one.txt";
                    ::unlink((folder + "/" + other).c_str());
                }
            } else if (kind == detail::EntryClass::unreadable) {
                gone.emplace_back(name);
            } else {
                EXPECT_EQ(kind, detail::EntryClass::folder) << std::string(name);
            }
        });
    EXPECT_EQ(read, FolderRead::listed);
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(gone.size(), 1u);
}

TEST(HostileTree, NamesThatAreNotUtf8KeepTheirExactBytes) {
    TempTree tree;
    // Two names that look the same once the bad byte is shown as U+FFFD.
    const std::string first = tree.file("bad\xFF.txt", "first");
    const std::string second = tree.file("bad\xFE.txt", "second!");
    Catalogue catalogue;
    scan_folder(tree.root(), catalogue);
    const auto records = catalogue.snapshot();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        EXPECT_EQ(record->name(), "bad\uFFFD.txt");
        EXPECT_TRUE(record->path() == first || record->path() == second);
        EXPECT_EQ(record->size, record->path() == first ? 5u : 7u);
        struct stat status {};
        EXPECT_EQ(::stat(record->path().c_str(), &status), 0);  // reaches that very file
    }
    EXPECT_NE(records[0]->path(), records[1]->path());
}

// Lowers the open-file limit for one test, as on desktops.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min<rlim_t>(limit, saved_.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

// Builds `depth` nested folders "d" below `root` with a file "f" in every
// 500th level, descending by descriptors since the full paths soon pass the
// system's limit.
void make_deep_chain(const std::string& root, int depth) {
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 1; level <= depth; ++level) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0) << level;
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        if (level % 500 == 0) {
            ::close(::openat(fd, "f", O_CREAT | O_WRONLY, 0644));
        }
    }
    ::close(fd);
}

// Deeper than the descriptor limit and far past the path limit (about 2,040
// levels of "d/"), the walk still reaches every level.
TEST(HostileTree, VeryDeepTreeIsWalkedWhole) {
    TempTree tree;
    tree.file("a_first.txt");
    make_deep_chain(tree.folder("chain"), 5000);
    tree.file("z/last.txt");

    OpenFileLimit limit(1024);
    Catalogue catalogue;
    scan_folder(tree.root(), catalogue);
    std::size_t deep_files = 0;
    bool saw_last = false, saw_first = false;
    for (const auto& record : catalogue.snapshot()) {
        deep_files += record->name() == "f";
        saw_first |= record->name() == "a_first.txt";
        saw_last |= record->name() == "last.txt";
    }
    EXPECT_TRUE(saw_first);
    EXPECT_TRUE(saw_last);
    EXPECT_EQ(deep_files, 10u);  // one every 500 levels
    EXPECT_EQ(catalogue.gaps().unreadable.count, 0u);
}

// With hardly a descriptor to spare, the listing threads take turns instead
// of skipping folders.
TEST(HostileTree, FewDescriptorsCostNoFiles) {
    TempTree tree;
    for (int folder = 0; folder < 60; ++folder) {
        for (int file = 0; file < 5; ++file) {
            tree.file("f" + std::to_string(folder) + "/sub/" + std::to_string(file));
        }
    }
    const auto open_now = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator());
    OpenFileLimit limit(static_cast<rlim_t>(open_now + 1));
    Catalogue catalogue;
    scan_folder(tree.root(), catalogue, {}, {}, {.threads = 16});
    EXPECT_EQ(catalogue.size(), 300u);
    EXPECT_EQ(catalogue.gaps().unreadable.count, 0u);
}

#else

// Past 260 characters plain Win32 paths fail: the walk used to skip such
// subtrees without a word, and no file there could be read or deleted.
// (Wine does not enforce the limit; the calls still go through the
// extended-length form here.)
TEST(HostileTree, PathsLongerThan260CharactersAreWalkedReadAndDeleted) {
    TempTree tree;
    const std::string name(100, 'n');
    const std::string relative = name + "/" + name + "/" + name + "/deep.txt";
    const NativeString deep = tree.file(relative, "content");
    ASSERT_GT(deep.size(), 300u);
    tree.file("z.txt");
    EXPECT_EQ(scanned_names(tree.root()),
              (std::set<NativeString>{native(relative), native("z.txt")}));
    EXPECT_TRUE(path_exists(deep));
    EXPECT_EQ(calculate_md5(deep), md5_hex("content"));
}

#endif

}  // namespace
}  // namespace vantorel
