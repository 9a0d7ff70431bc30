#pragma once
// Showing a file highlighted in its folder, in the desktop's file browser.

#include <QString>
#include <functional>
#include <string>

#include "platform/native_path.h"

class QObject;

namespace vantorel {

// Starts the file browser on the folder of `path` with the file selected and
// does not wait for it. On Windows that is `explorer /select,"{path}"`; on
// other desktops the freedesktop file-manager service, or, where none
// answers, the folder opened with the default application. `failed` is
// called on the UI thread (perhaps later, while `context` lives) with the
// error text when nothing could be started.
void reveal_in_file_browser(const NativeString& path, QObject* context,
                            std::function<void(const std::string& error)> failed);

#ifndef _WIN32
// The file:// URI of `path` (made absolute against the working folder),
// every byte outside the unreserved characters and "/" percent-encoded, so
// that names which are not UTF-8 reach the browser unchanged.
QString file_uri(const NativeString& path);
#endif

}  // namespace vantorel
