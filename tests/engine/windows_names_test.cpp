// Windows' rules for typed paths and new names, as text: here on every
// system, and on Windows through the calls that use them.

#include "platform/windows_names.h"

#include <gtest/gtest.h>

namespace vantorel::windows_names {
namespace {

std::string shown(std::wstring_view text) {
    return {text.begin(), text.end()};  // the cases are ASCII
}

// A drive's or share's path in the device form names the same file as in
// the extended form, where the system takes its names as they are ("x." and
// "sp " stay themselves); anything else in the device namespace is no file.
TEST(DeviceForm, DriveAndSharePathsTakeTheExtendedFormOthersAreNone) {
    const struct {
        std::wstring_view typed;
        std::optional<std::wstring> extended;
    } cases[] = {
        {L"\\\\.\\Y:\\g", L"\\\\?\\Y:\\g"},
        {L"//./Y:/g/x.", L"\\\\?\\Y:\\g\\x."},
        {L"\\\\./y:\\h\\sp ", L"\\\\?\\y:\\h\\sp "},
        {L"\\\\.\\Y:\\", L"\\\\?\\Y:\\"},
        {L"\\\\?\\Y:\\nul", L"\\\\?\\Y:\\nul"},
        {L"//?/Y:/", L"\\\\?\\Y:\\"},
        {L"\\\\.\\UNC\\server\\share\\d.\\in.txt", L"\\\\?\\UNC\\server\\share\\d.\\in.txt"},
        {L"\\\\.\\unc\\server\\share", L"\\\\?\\unc\\server\\share"},
        {L"\\\\.\\Y:", std::nullopt},  // the volume itself, not its root folder
        {L"\\\\.\\NUL", std::nullopt},
        {L"\\\\.\\CONIN$", std::nullopt},
        {L"\\\\.\\PhysicalDrive0", std::nullopt},
        {L"\\\\.\\pipe\\name", std::nullopt},
        {L"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\", std::nullopt},
        {L"\\\\.\\UNC\\server", std::nullopt},
        {L"\\\\.\\UNC\\\\share", std::nullopt},
        {L"\\\\.\\", std::nullopt},
        {L"Y:\\g", std::nullopt},  // not in the device namespace at all
        {L"\\\\server\\share", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drive_or_share_path(c.typed), c.extended) << shown(c.typed);
    }
    EXPECT_TRUE(in_device_namespace(L"/\\.\\Y:\\g"));
    EXPECT_FALSE(in_device_namespace(L"\\\\server\\share"));
    EXPECT_FALSE(in_device_namespace(L"\\\\..\\x"));
}

TEST(ReservedNames, DevicesWithAnyExtensionAreReservedTheirLookalikesAreNot) {
    for (std::wstring_view name :
         {L"CON", L"nul", L"Aux.json", L"prn.txt", L"COM1", L"lpt9.log", L"NUL .txt", L"COM\u00B9",
          L"com\u00B2.txt", L"LPT\u00B3", L"lpt\u00B9.tar.gz", L"CONIN$", L"conout$", L"CONIN$.txt",
          L"COM\u00B3 .log"}) {
        EXPECT_TRUE(is_reserved_device_name(name)) << shown(name);
    }
    for (std::wstring_view name : {L"CONSOLE", L"nul2", L"COM10", L"COM0", L"LPT", L"com\u2074",
                                   L"CONIN", L"x.nul", L"my con.txt", L"COM\u00B9x"}) {
        EXPECT_FALSE(is_reserved_device_name(name)) << shown(name);
    }
}

}  // namespace
}  // namespace vantorel::windows_names
