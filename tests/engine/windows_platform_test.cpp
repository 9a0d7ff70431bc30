// Windows' side of the platform layer: names that Windows' old path rules
// would change, acted on as themselves; and where Wine cannot show it on a
// real tree: extended-length paths, which reparse points are links,
// online-only cloud files, empty drive roots, command lines, the console and
// the system's time-zone rules.

#include "platform/win_entry.h"
#include "platform/win_path.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <algorithm>
#include <ostream>

#include "catalogue/core/folder_scan.h"
#include "duplicates/core/file_hashing.h"
#include "platform/console_text_win.h"
#include "platform/file_copy.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"
#include "platform/folder_walk.h"
#include "platform/local_time.h"
#include "platform/md5.h"
#include "platform/shell_open.h"
#include "tests/support/file_md5.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::calculate_md5;

NativeString current_folder() {
    NativeString folder(::GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// The spellings of one folder a user may type: as Windows shows it, in the
// extended form, and in the device form with either separator.
std::vector<NativeString> root_spellings(const NativeString& root) {
    NativeString forward = root;
    std::ranges::replace(forward, L'\\', L'/');
    return {root, L"\\\\?\\" + root, L"\\\\.\\" + root, L"//./" + forward};
}

// Names from WSL, Git Bash, archives and Macs that Windows' old rules would
// change, each beside the name those rules would reach instead, under every
// spelling of the folder they are in: every operation must act on the named
// entry and never on its namesake, in the folder and in the copy's
// destination.
TEST(NameForms, EveryOperationActsOnTheNamedEntryUnderEverySpellingOfTheRoot) {
    const struct {
        const char* name;
        const char* namesake;  // what the old rules would make of it
    } cases[] = {
        {"x.", "x"},     {"x ", "x"},      {"d.\\in.txt", "d\\in.txt"}, {"nul", ""},
        {"con.txt", ""}, {"aux.json", ""}, {"报告 .txt", ""},
    };
    for (const auto& c : cases) {
        for (std::size_t spelling = 0; spelling < 4; ++spelling) {
            testing::TempTree tree;
            tree.file(std::string("h\\") + c.name, "mine");
            const NativeString relative = native_from_utf8(c.name);
            const std::size_t slash = relative.rfind(L'\\');
            const NativeString folder =
                slash == NativeString::npos ? L"" : relative.substr(0, slash);
            const NativeString name = relative.substr(slash + 1);  // npos + 1 is 0
            tree.folder("copies\\" + display_text(folder));
            if (*c.namesake != '\0') {
                tree.file(std::string("h\\") + c.namesake, "namesake!");
                tree.file(std::string("copies\\") + c.namesake, "its copy!");
            }
            const NativeString typed = root_spellings(tree.root())[spelling];
            const std::string label = std::string(c.name) + " in " + display_text(typed);
            const std::optional<NativeString> root = typed_path(typed);
            ASSERT_TRUE(root.has_value()) << label;
            const NativeString file = join_path(*root, L"h\\" + relative);
            Catalogue catalogue;
            scan_folder(*root, catalogue);
            std::size_t found = 0;
            for (const auto& record : catalogue.snapshot()) {
                found += record->path() == file && record->size == 4;
            }
            EXPECT_EQ(found, 1u) << label;
            EXPECT_EQ(calculate_md5(file), md5_hex("mine")) << label;
            const NativeString copies = join_path(join_path(*root, L"copies"), folder);
            std::string error;
            const std::optional<CopyFolder> into = CopyFolder::open(copies, &error);
            ASSERT_TRUE(into) << label << ": " << error;
            std::optional<CopiedFile> copied = into->copy(file, name, {}, error);
            ASSERT_TRUE(copied) << label << ": " << error;
            bool taken = true;
            EXPECT_EQ(copied->place_new(name, taken), std::nullopt) << label;
            EXPECT_FALSE(taken) << label;
            EXPECT_EQ(calculate_md5(join_path(copies, name)), md5_hex("mine")) << label;
            EXPECT_EQ(rename_beneath(*root, file, L"renamed"), std::nullopt) << label;
            const NativeString renamed = join_path(file.substr(0, file.rfind(L'\\')), L"renamed");
            EXPECT_EQ(delete_file_beneath(*root, renamed), std::nullopt) << label;
            EXPECT_FALSE(path_exists(renamed)) << label;
            if (*c.namesake != '\0') {
                EXPECT_EQ(calculate_md5(tree.path(std::string("h\\") + c.namesake)),
                          md5_hex("namesake!"))
                    << label;
                EXPECT_EQ(calculate_md5(tree.path(std::string("copies\\") + c.namesake)),
                          md5_hex("its copy!"))
                    << label;
            }
        }
    }
}

// A report written to a name Windows cannot hold is refused before anything
// is written; the folder part of what was typed follows the old rules once.
TEST(NameForms, NewNamesWindowsCannotHoldAreRefused) {
    for (const wchar_t* typed : {L"C:\\out\\r.csv.", L"C:\\out\\r.csv "}) {
        EXPECT_EQ(new_file_name_problem(typed), "文件名不能以点或空格结尾") << display_text(typed);
    }
    for (const wchar_t* typed :
         {L"C:\\out\\nul.csv", L"C:\\out\\CON", L"C:\\out\\com1.json", L"C:\\out\\COM\u00B9",
          L"C:\\out\\lpt\u00B3.csv", L"C:\\out\\com\u00B2 .json", L"C:\\out\\CONIN$",
          L"C:\\out\\conout$.csv"}) {
        EXPECT_EQ(new_file_name_problem(typed),
                  "文件名不能是 Windows 的设备名（CON、PRN、AUX、NUL、COM1–COM9、LPT1–LPT9）")
            << display_text(typed);
    }
    EXPECT_EQ(new_file_name_problem(L"C:\\out\\nul\\r.csv"), std::nullopt);
    EXPECT_EQ(new_file_name_problem(L"C:\\out\\com4\u2074.csv"), std::nullopt);
}

// The old rules apply once to what was typed, the device form included; a
// drive's path in that form then takes the extended form. Devices are no
// folders or files.
TEST(TypedPath, IsResolvedOnceAndNamesNoDevice) {
    EXPECT_EQ(typed_path(L"C:"), L"C:\\");
    EXPECT_EQ(typed_path(L"C:/a/../b"), L"C:\\b");
    EXPECT_EQ(typed_path(L"\\\\.\\C:\\a\\..\\b."), L"\\\\?\\C:\\b");
    EXPECT_EQ(typed_path(L"//./C:/a/x."), L"\\\\?\\C:\\a\\x");
    EXPECT_EQ(typed_path(L"\\\\.\\UNC\\server\\share\\x"), L"\\\\?\\UNC\\server\\share\\x");
    EXPECT_EQ(typed_path(L"\\\\?\\C:\\a\\x."), L"\\\\?\\C:\\a\\x.");  // as typed, by design
    for (const wchar_t* device : {L"NUL", L"\\\\.\\NUL", L"\\\\.\\C:", L"\\\\.\\PhysicalDrive0",
                                  L"\\\\.\\C:\\..\\..", L"\\\\?\\C:", L"\\\\.\\UNC\\server"}) {
        std::string problem;
        EXPECT_EQ(typed_path(device, &problem), std::nullopt) << display_text(device);
        EXPECT_EQ(problem, kDevicePath) << display_text(device);
    }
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

TEST(ReparsePoints, AllButTheSystemsDataTagsAreLinks) {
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
        {kReparse | kFolder, 0, true},                 // a Linux link to a folder, as Wine lists it
        {kReparse, 0, true},                           // tag 0 is never a real tag
        {kReparse | kFolder, 0x8000000A, true},        // a DFS link to another share
        {kReparse, 0x80000099, true},                  // unknown
        {kFolder, IO_REPARSE_TAG_MOUNT_POINT, false},  // no reparse point: the tag is noise
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::is_link(c.attributes, c.tag), c.link) << std::hex << c.tag;
    }
}

// A handle opened on a link itself shows the reparse point (Windows); one
// that shows none went through the link the listing shows (Wine, for a
// Linux link to a folder) and holds the link's target.
TEST(ReparsePoints, AHandleWithoutTheListedLinksReparsePointWentThroughIt) {
    constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;
    constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
    const struct {
        DWORD listed, tag, opened;
        bool through;
    } cases[] = {
        {kReparse | kFolder, 0, kFolder, true},
        {kReparse | kFolder, IO_REPARSE_TAG_SYMLINK, kFolder, true},
        {kReparse | kFolder, IO_REPARSE_TAG_SYMLINK, kReparse | kFolder, false},  // the link itself
        {kReparse | kFolder, 0x9000601A, kFolder, false},  // a cloud folder is no link
        {kFolder, 0, kFolder, false},
        {FILE_ATTRIBUTE_ARCHIVE, 0, FILE_ATTRIBUTE_ARCHIVE, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::went_through_link(c.listed, c.tag, c.opened), c.through)
            << std::hex << c.listed << " " << c.tag << " " << c.opened;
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
    EXPECT_EQ(is_empty_folder(typed_path(L"X:").value()), true);  // a bare drive is its root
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
    LocalZone zone(central_european_zone());
    const struct {
        std::int64_t seconds;
        std::int64_t offset;
    } cases[] = {
        {1711846799, 3600},  // 2024-03-31 01:59:59 winter time, the last second
        {1711846800, 7200},  // 03:00:00 summer time
        {1729990799, 7200},  // 2024-10-27 02:59:59 summer time, the last second
        {1729990800, 3600},  // 02:00:00 winter time again
        {-3600, 3600},       // 1969-12-31 23:00 UTC, before 1970
        {-12219292800, 0},   // 1582, before FILETIME begins: not known
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zone.utc_offset(c.seconds), c.offset) << c.seconds;
    }
}

}  // namespace
}  // namespace vantorel
