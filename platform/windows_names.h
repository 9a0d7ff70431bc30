#pragma once
// Windows' rules for path texts and names, as text alone: they decide what
// the Windows build does with a typed path or a new name, and are kept
// apart from any system call so that every system can test them.

#include <optional>
#include <string>
#include <string_view>

namespace vantorel::windows_names {

// Whether `path` begins in the device namespace: two separators, "." or "?"
// and a separator ("\\.\", "//./", "\\?\", "//?/"; '/' counts as '\').
bool in_device_namespace(std::wstring_view path);

// A path of the device namespace that names a drive's or a share's file or
// folder ("\\.\C:\a", "//./C:/a", "\\.\UNC\server\share\a"), in the
// extended form with backslashes ("\\?\C:\a", "\\?\UNC\server\share\a"),
// its names kept exactly: in the extended form the system takes them as
// they are, while in the device form it would strip a name's trailing dots
// and spaces. Nothing for anything else there: a device ("\\.\NUL",
// "\\.\PhysicalDrive0", "\\.\CONIN$"), a volume itself ("\\.\C:",
// "\\?\Volume{...}\"), a pipe, a share path without its share.
std::optional<std::wstring> drive_or_share_path(std::wstring_view path);

// Whether `name` reaches a device rather than a file when a Windows program
// opens it: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9, LPT1 to
// LPT9, and COM and LPT with a superscript digit (COM¹ to COM³, LPT¹ to
// LPT³), in any letter case, alone or before an extension ("nul.txt",
// "Com1.log", "COM² .txt").
bool is_reserved_device_name(std::wstring_view name);

}  // namespace vantorel::windows_names
