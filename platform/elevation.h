#pragma once
// Starting the program again with administrator rights, for the scan of a
// drive by its Master File Table, which only an administrator may read.

#include "platform/native_path.h"

namespace vantorel {

// Starts this program again through the system's elevation prompt, handing
// it `folder` to scan. False when it did not start (the prompt declined, or
// a system without such a prompt).
bool relaunch_elevated(const NativeString& folder);

}  // namespace vantorel
