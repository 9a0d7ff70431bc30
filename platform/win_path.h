#pragma once
// Paths as the Windows implementations give them to the system.
#ifdef _WIN32

#include "platform/native_path.h"
#include "platform/win_api.h"
#include "platform/windows_names.h"

namespace vantorel::win {

// `path` made absolute by the system's rules ("." and ".." resolved by
// their text, "/" turned into a backslash); unchanged when that fails.
NativeString full_path(NativeView path);

// The form of `path` that every file-system call is given: the
// extended-length form ("\\?\C:\..." or "\\?\UNC\server\..."), which may be
// 32,767 characters long and which the system takes exactly as written. An
// absolute path without "." or ".." names is one the program built (a root
// made absolute once by `typed_path`, names appended as listed) and is only
// prefixed: the old rules would strip a name's trailing dots and spaces and
// turn "nul" or "con.txt" into devices. Other text (relative, or holding "."
// or "..") is typed text and is resolved by the system's rules first. Paths
// in the extended form are kept; a drive or share path in the device form
// ("\\.\C:\...") is put in the extended form, since the system would apply
// the old rules to every name of it; other devices ("\\.\NUL") are kept.
NativeString extended_path(NativeView path);

using windows_names::drive_or_share_path;
using windows_names::in_device_namespace;

}  // namespace vantorel::win

#endif
