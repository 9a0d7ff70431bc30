#pragma once
// Native path strings. A path is kept exactly as the operating system gave it
// (bytes on POSIX, UTF-16 on Windows): converting a name through a lossy text
// type and back can name a different file, so every action uses these strings
// and UTF-8 text is made from them for display only.

#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

#ifdef _WIN32
using NativeChar = wchar_t;
inline constexpr NativeChar kPathSeparator = L'\\';
inline constexpr std::string_view kTextLineEnd = "\r\n";  // in text files
#else
using NativeChar = char;
inline constexpr NativeChar kPathSeparator = '/';
inline constexpr std::string_view kTextLineEnd = "\n";  // in text files
#endif
using NativeString = std::basic_string<NativeChar>;
using NativeView = std::basic_string_view<NativeChar>;

// The platform's separator; on Windows '/' counts as one too.
constexpr bool is_path_separator(NativeChar c) {
#ifdef _WIN32
    return c == L'\\' || c == L'/';
#else
    return c == '/';
#endif
}

// `path` without the separators at its end, save the one a root needs ("/",
// "C:\"): "photos/" names the folder "photos" names.
NativeView without_trailing_separators(NativeView path);

// What follows the last separator of `path`: a file's name in its folder
// (the whole of `path` when it holds no separator).
constexpr NativeView last_name(NativeView path) {
    return path.substr(path.find_last_of(kPathSeparator) + 1);  // npos + 1 is 0
}

// `dir` joined with `name`. The folder text is kept as typed (no collapsing of
// "..", which would name a folder other than the one walked); on Windows
// forward slashes become backslashes.
NativeString join_path(NativeView dir, NativeView name);

// True when `path` names the same place whatever the working folder: "/..."
// on POSIX; "X:\..." or "\\server\..." on Windows ("C:" and "C:Temp" are
// relative to the drive's working folder).
bool is_absolute_path(NativeView path);

// The path the user (or the system, for a variable such as TEMP) typed, as
// the program keeps it from then on. On Windows it is made absolute by the
// system's rules, once: "." and ".." resolved, "/" turned into "\\", a bare
// drive "C:" taken as its root "C:\\" (not the drive's working folder), and
// a drive's or share's path typed in the device form ("\\.\C:\a",
// "//./C:/a") put in the extended form ("\\?\C:\a"), the only one whose
// names the system takes as they are. Every path the program builds from it
// appends names exactly as listed, which those rules must never touch again
// ("x." and "nul" are real names). Elsewhere it is kept as typed. Empty
// stays empty. Nothing, with the reason in `problem` when given, for text
// that names a device rather than a file or folder ("NUL",
// "\\.\PhysicalDrive0", "\\.\C:", the volume itself).
std::optional<NativeString> typed_path(NativeView typed, std::string* problem = nullptr);

inline constexpr std::string_view kDevicePath = "是设备路径，不是驱动器或网络共享上的文件夹或文件";

// `path` made absolute against the working folder when it is relative (on
// Windows `typed_path` does so already); names are kept as they are.
NativeString absolute_path(NativeView path);

// How many characters `text` holds, rather than code units: a path in
// Chinese is not three times as long as the same path in Latin letters.
std::size_t character_count(NativeView text);

// UTF-8 text for showing a native string. On POSIX, bytes that are not valid
// UTF-8 become U+FFFD; valid names come back unchanged.
std::string display_text(NativeView native);

// Like display_text, but returns `native` itself when it needs no change and
// otherwise converts into `scratch`: lets writers avoid a copy per name.
std::string_view display_view(NativeView native, std::string& scratch);

// The native form of a UTF-8 text typed or chosen by the user.
NativeString native_from_utf8(std::string_view text);

// True when `text` is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

}  // namespace vantorel
