// Windows' side of the platform layer: names that Windows' old path rules
// would change, acted on as themselves; and where Wine cannot show it on a
// real tree: extended-length paths, which reparse points are links,
// online-only cloud files, empty drive roots, command lines, the console and
// the system's time-zone rules.

#include "platform/win_util.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <ostream>

#include "catalogue/core/folder_scan.h"
#include "duplicates/core/file_hashing.h"
#include "platform/console_text_win.h"
#include "platform/file_copy.h"
#include "platform/file_ops.h"
#include "platform/folder_walk.h"
#include "platform/file_status.h"
#include "platform/local_time_win.h"
#include "platform/md5.h"
#include "platform/shell_open.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

NativeString current_folder() {
    NativeString folder(::GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// Names from WSL, Git Bash, archives and Macs that Windows' old rules would
// change, each beside the name those rules would reach instead: every
// operation must act on the named entry and never on its namesake.
TEST(NameForms, EveryOperationActsOnTheNamedEntry) {
    const struct {
        const char* name;
        const char* namesake;  // what the old rules would make of it
    } cases[] = {
        {"x.", "x"},     {"x ", "x"},      {"d.\\in.txt", "d\\in.txt"}, {"nul", ""},
        {"con.txt", ""}, {"aux.json", ""}, {"报告 .txt", ""},
    };
    for (const auto& c : cases) {
        testing::TempTree tree;
        tree.folder("copies");
        const NativeString file = tree.file(std::string("h\\") + c.name, "mine");
        if (*c.namesake != '\0') {
            tree.file(std::string("h\\") + c.namesake, "namesake!");
        }
        Catalogue catalogue;
        scan_folder(tree.root(), catalogue);
        bool found = false;
        for (const auto& record : catalogue.snapshot()) {
            found |= record->path() == file && record->size == 4;
        }
        EXPECT_TRUE(found) << c.name;
        EXPECT_EQ(calculate_md5(file), md5_hex("mine")) << c.name;
        const NativeView name = NativeView(file).substr(file.rfind(L'\\') + 1);
        std::string error;
        const std::optional<CopyFolder> copies = CopyFolder::open(tree.path("copies"), &error);
        ASSERT_TRUE(copies) << error;
        std::optional<CopiedFile> copied = copies->copy(file, name, {}, error);
        ASSERT_TRUE(copied) << c.name << ": " << error;
        bool taken = true;
        EXPECT_EQ(copied->place_new(name, taken), std::nullopt) << c.name;
        EXPECT_FALSE(taken) << c.name;
        EXPECT_TRUE(copies->has_entry(name)) << c.name;
        EXPECT_EQ(rename_beneath(tree.root(), file, L"renamed"), std::nullopt) << c.name;
        const NativeString renamed = join_path(file.substr(0, file.rfind(L'\\')), L"renamed");
        EXPECT_EQ(delete_file_beneath(tree.root(), renamed), std::nullopt) << c.name;
        EXPECT_FALSE(path_exists(renamed)) << c.name;
        if (*c.namesake != '\0') {
            EXPECT_EQ(calculate_md5(tree.path(std::string("h\\") + c.namesake)),
                      md5_hex("namesake!"))
                << c.name;
        }
    }
}

// A report written to a name Windows cannot hold is refused before anything
// is written; the folder part of what was typed follows the old rules once.
TEST(NameForms, NewNamesWindowsCannotHoldAreRefused) {
    for (const wchar_t* typed : {L"C:\\out\\nul.csv", L"C:\\out\\CON", L"C:\\out\\r.csv.",
                                 L"C:\\out\\r.csv ", L"C:\\out\\com1.json"}) {
        EXPECT_NE(new_file_name_problem(typed), std::nullopt) << display_text(typed);
    }
    EXPECT_EQ(new_file_name_problem(L"C:\\out\\nul\\r.csv"), std::nullopt);
    EXPECT_EQ(typed_path(L"C:"), L"C:\\");
    EXPECT_EQ(typed_path(L"C:/a/../b"), L"C:\\b");
}

TEST(ExtendedPath, IsAbsoluteWithDotsResolvedByTheirText) {
    const NativeString long_name(300, L'x');
    const struct {
        NativeString typed, extended;
    } cases[] = {
        {L"C:\\a\\b\\..\\c", L"\\\\?\\C:\\a\\c"},
        {L"C:/a/./b/", L"\\\\?\\C:\\a\\b\\"},
        {L"C:\\", L"\\\\?\\C:\\"},
        {L"\\\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\\\?\\C:\\a\\..\\b", L"\\\\?\\C:\\a\\..\\b"},  // already extended: as given
        {L"NUL", L"\\\\.\\NUL"},                           // a device keeps the device form
        {L"C:\\" + long_name + L"\\f", L"\\\\?\\C:\\" + long_name + L"\\f"},
        {L"sub\\..\\f.txt", L"\\\\?\\" + join_path(current_folder(), L"f.txt")},
        // Paths the program built: names as listed reach the system as they
        // are, never through the rules that strip trailing dots and spaces
        // or turn "nul" into a device.
        {L"C:\\h\\x.", L"\\\\?\\C:\\h\\x."},
        {L"C:\\h\\sp ", L"\\\\?\\C:\\h\\sp "},
        {L"C:\\h\\nul", L"\\\\?\\C:\\h\\nul"},
        {L"C:\\h\\d.\\con.txt", L"\\\\?\\C:\\h\\d.\\con.txt"},
        {L"\\\\server\\share\\aux.json", L"\\\\?\\UNC\\server\\share\\aux.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::extended_path(c.typed), c.extended) << display_text(c.typed);
    }
}

TEST(ReparsePoints, OnlyNameSurrogatesAreLinks) {
    constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;
    constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
    const struct {
        DWORD attributes, tag;
        bool link;
    } cases[] = {
        {kReparse, IO_REPARSE_TAG_SYMLINK, true},
        {kReparse | kFolder, IO_REPARSE_TAG_SYMLINK, true},
        {kReparse | kFolder, IO_REPARSE_TAG_MOUNT_POINT, true},  // a junction
        {kReparse | kFolder, 0x9000601A, false},                 // a OneDrive folder
        {kReparse, 0x9000001A, false},                           // a cloud file
        {kReparse, 0x80000013, false},                           // a deduplicated file
        {kReparse, 0x80000017, false},                           // a compressed (WOF) file
        {kReparse, 0x8000001B, false},                           // an app execution alias
        {kReparse, 0xA000001D, true},                            // a WSL symbolic link
        {kReparse | kFolder, 0xA0000027, true},                  // another name surrogate
        {kFolder, IO_REPARSE_TAG_MOUNT_POINT, false},  // no reparse point: the tag is noise
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::is_link(c.attributes, c.tag), c.link) << std::hex << c.tag;
    }
}

TEST(CloudFiles, FilesThatReadingWouldDownloadAreKnown) {
    const struct {
        DWORD attributes;
        bool recalls;
    } cases[] = {
        {FILE_ATTRIBUTE_NORMAL, false},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, false},
        {FILE_ATTRIBUTE_REPARSE_POINT | 0x00080000, false},  // pinned: kept on this computer
        {FILE_ATTRIBUTE_REPARSE_POINT | 0x00400000, true},   // online-only
        {FILE_ATTRIBUTE_REPARSE_POINT | 0x00400000 | 0x00100000, true},
        {0x00040000, true},              // recalled on open
        {FILE_ATTRIBUTE_OFFLINE, true},  // moved to offline storage
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::reading_recalls(c.attributes), c.recalls) << std::hex << c.attributes;
    }
}

// An empty drive root lists no "." and "..": the search finds nothing at all.
// The test command maps X: to an empty folder; Wine behaves as Windows here.
TEST(EmptyDriveRoot, IsListedAsEmpty) {
    if (::GetFileAttributesW(L"X:\\") == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "no empty drive X: here";
    }
    const std::optional<std::vector<FolderEntry>> entries = list_folder(L"X:\\");
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(entries->empty());
    EXPECT_EQ(is_empty_folder(L"X:\\"), true);
    EXPECT_EQ(is_empty_folder(typed_path(L"X:")), true);  // a bare drive is its root
}

TEST(EmptyDriveRoot, ReadsAsEmptyNotAsUnlistable) {
    const struct {
        DWORD error, folder_attributes;
        bool empty;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, FILE_ATTRIBUTE_DIRECTORY, true},
        {ERROR_FILE_NOT_FOUND, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, true},
        {ERROR_FILE_NOT_FOUND, INVALID_FILE_ATTRIBUTES, false},  // gone meanwhile
        {ERROR_FILE_NOT_FOUND, FILE_ATTRIBUTE_ARCHIVE, false},   // a file, not a folder
        {ERROR_PATH_NOT_FOUND, FILE_ATTRIBUTE_DIRECTORY, false},
        {ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_DIRECTORY, false},
        {ERROR_NOT_READY, FILE_ATTRIBUTE_DIRECTORY, false},  // no medium
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::listing_found_nothing(c.error, c.folder_attributes), c.empty)
            << c.error << " " << std::hex << c.folder_attributes;
    }
}

TEST(CommandLine, SplitsBackIntoTheArguments) {
    const std::vector<NativeString> argv = {
        L"C:\\programs\\tool.exe",
        L"plain",
        L"with space",
        L"",
        L"quote\"inside",
        L"trailing\\",
        L"tail space\\ ",
        L"\\\\server\\share\\",
        L"a\\\\\"b",
        L"照片 \U0001F389",
    };
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(command_line_of(argv).c_str(), &count);
    ASSERT_NE(split, nullptr);
    const std::vector<NativeString> back(split, split + count);
    ::LocalFree(split);
    EXPECT_EQ(back, argv);
}

TEST(Explorer, StartsByFullPathAndSelectsTheAbsolutePath) {
    const std::optional<NativeString> program = explorer_program();
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(win::full_path(*program), *program);
    EXPECT_TRUE(program->ends_with(L"\\explorer.exe"));
    EXPECT_TRUE(path_exists(*program));

    const NativeString deep = L"sub\\" + NativeString(300, L'y') + L"\\a b.txt";
    EXPECT_EQ(explorer_select_command(deep),
              L"explorer /select,\"" + join_path(current_folder(), deep) + L"\"");
}

// The shell's own failure reaches the caller, as on Linux, instead of
// passing for success.
TEST(OpenWithDefaultApp, ReportsTheShellsFailure) {
    testing::TempTree tree;
    const NativeString unknown = tree.file("data.vantorel-unknown-type", "x");
    EXPECT_TRUE(open_with_default_app(unknown).has_value());
    EXPECT_TRUE(open_with_default_app(tree.path("missing.txt")).has_value());
}

// Collects what a console would have shown.
struct ShownText {
    std::vector<NativeString> pieces;
    bool fail = false;
    win::ConsoleTextBuffer buffer{[this](std::wstring_view text) {
        pieces.emplace_back(text);
        return !fail;
    }};
    std::ostream stream{&buffer};
    NativeString joined() const {
        NativeString all;
        for (const NativeString& piece : pieces) {
            all += piece;
        }
        return all;
    }
};

TEST(ConsoleText, CharactersSplitBetweenWritesArriveWhole) {
    const std::string bytes = "a照片\U0001F389\r\n";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        ShownText shown;
        shown.stream << bytes.substr(0, cut) << std::flush << bytes.substr(cut) << std::flush;
        EXPECT_EQ(shown.joined(), L"a照片\U0001F389\r\n") << cut;
        for (const NativeString& piece : shown.pieces) {
            EXPECT_EQ(piece.find(L'\uFFFD'), NativeString::npos) << cut;
            EXPECT_FALSE(IS_HIGH_SURROGATE(piece.back())) << cut;
        }
    }
}

TEST(ConsoleText, UnfinishedCharactersAndFailuresAreReported) {
    ShownText shown;
    shown.stream << "ab\xE7\x85" << std::flush;
    EXPECT_EQ(shown.joined(), L"ab");  // the rest may still come
    shown.buffer.finish();
    EXPECT_EQ(shown.joined(), L"ab\uFFFD");

    shown.fail = true;
    shown.stream << "lost" << std::flush;
    EXPECT_TRUE(shown.stream.bad());
}

// Central European rules from the system's table of zones.
DYNAMIC_TIME_ZONE_INFORMATION central_european_zone() {
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    for (DWORD i = 0; ::EnumDynamicTimeZoneInformation(i, &zone) == ERROR_SUCCESS; ++i) {
        if (NativeView(zone.TimeZoneKeyName) == L"W. Europe Standard Time") {
            return zone;
        }
    }
    ADD_FAILURE() << "no W. Europe Standard Time";
    return zone;
}

TEST(LocalTimeZone, FollowsTheSystemRulesAcrossTheYearAndBefore1970) {
    const DYNAMIC_TIME_ZONE_INFORMATION zone = central_european_zone();
    const struct {
        std::int64_t seconds;
        std::optional<std::int64_t> offset;
    } cases[] = {
        {1711846799, 3600},  // 2024-03-31 01:59:59 winter time, the last second
        {1711846800, 7200},  // 03:00:00 summer time
        {1729990799, 7200},  // 2024-10-27 02:59:59 summer time, the last second
        {1729990800, 3600},  // 02:00:00 winter time again
        {-3600, 3600},       // 1969-12-31 23:00 UTC, before 1970
        {-12219292800, {}},  // 1582, before FILETIME begins
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::utc_offset_in_zone(zone, c.seconds), c.offset) << c.seconds;
    }
}

}  // namespace
}  // namespace vantorel
