// The program's own hidden files in a scanned folder: never catalogued,
// and put back, removed or left as is safe.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "catalogue/core/own_files.h"
#include "catalogue/core/scan_texts.h"
#include "platform/hidden_names.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::native;
using testing::TempTree;

// No process has this number, on either system.
constexpr std::uint64_t kEnded = 4294967295u;

std::set<NativeString> catalogued(const Catalogue& catalogue, const NativeString& root) {
    std::set<NativeString> paths;
    for (const auto& record : catalogue.snapshot()) {
        paths.insert(record->path().substr(root.size() + 1));
    }
    return paths;
}

NativeString set_aside(std::string_view name) {
    return native(".vantorel-0123abcd-") + native(name);
}

TEST(OwnFiles, AreNeverCataloguedAndAreSettledAsIsSafe) {
    TempTree tree;
    tree.file("a/photo.jpg", "kept");
    // An earlier version's copy set aside and never put back: its name is free.
    tree.file("a/" + display_text(set_aside("lost.jpg")), "lost");
    // One whose name was taken since: it stays where it is.
    tree.file("a/taken.jpg", "new");
    tree.file("a/" + display_text(set_aside("taken.jpg")), "old");
    // A copy being written by a program that ended, and one by this one.
    const NativeString ended =
        tree.file(display_text(temporary_name(native("big.iso"), kEnded, 1)));
    const NativeString running =
        tree.file(display_text(temporary_name(native("big.iso"), current_process_id(), 2)));

    Catalogue catalogue;
    scan_folder(tree.root(), catalogue);
    EXPECT_EQ(catalogue.gaps().own_files.size(), 4u);
    EXPECT_EQ(catalogued(catalogue, tree.root()),
              (std::set<NativeString>{native("a/photo.jpg"), native("a/taken.jpg")}));

    const OwnFilesSettled settled = scan_and_settle(tree.root(), catalogue);
    ASSERT_EQ(settled.put_back.size(), 1u);
    EXPECT_EQ(settled.put_back[0].to, tree.path("a/lost.jpg"));
    EXPECT_EQ(settled.removed, std::vector<NativeString>{ended});
    ASSERT_EQ(settled.kept.size(), 1u);
    EXPECT_EQ(settled.kept[0].path, join_path(tree.path("a"), set_aside("taken.jpg")));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_EQ(texts::own_files_lines(settled).size(), 3u);
    // Scanned again once a file is back under its name.
    EXPECT_EQ(catalogued(catalogue, tree.root()),
              (std::set<NativeString>{native("a/photo.jpg"), native("a/taken.jpg"),
                                      native("a/lost.jpg")}));
}

// Every name fits the limit of 255 bytes of a file system served from Linux,
// whatever the original's script, and still tells whose it is.
TEST(OwnFiles, TemporaryNamesFitAnyFileSystemAndAreRecognised) {
    const std::string names[] = {"a.txt", std::string(250, 'x'), [] {
                                     std::string chinese;
                                     for (int i = 0; i < 80; ++i) {
                                         chinese += "照片";
                                     }
                                     return chinese + ".jpg";
                                 }()};
    for (const std::string& name : names) {
        const NativeString temporary = temporary_name(native_from_utf8(name), 123456, 0xabcdef01);
        EXPECT_LE(display_text(temporary).size(), 255u) << name;
        EXPECT_EQ(temporary_name_process(temporary, native_from_utf8(name)), 123456u) << name;
        const OwnName own = own_name_of(temporary);
        EXPECT_EQ(own.kind, OwnName::Kind::temporary) << name;
        EXPECT_EQ(own.process, 123456u) << name;
    }
    EXPECT_EQ(own_name_of(native(".vantorel-tmp")).kind, OwnName::Kind::none);
    EXPECT_EQ(own_name_of(native(".bashrc")).kind, OwnName::Kind::none);
    EXPECT_EQ(own_name_of(native(".vantorel-zzzzzzzz-x")).kind, OwnName::Kind::none);
    EXPECT_EQ(own_name_of(set_aside("x.jpg")).original, native("x.jpg"));
}

}  // namespace
}  // namespace vantorel
