#pragma once
// Temporary files written beside a file before they replace it (POSIX).

#include <sys/types.h>

#include <optional>
#include <utility>

#include "platform/native_path.h"
#include "platform/posix_descriptor.h"

namespace vantorel::posix {

// A new, empty file beside `name` in the open folder `folder`, under a
// temporary name of this process that no one else uses: its descriptor and
// its name. Nothing (and errno) when it cannot be made.
std::optional<std::pair<Descriptor, NativeString>> create_temporary_beside(int folder,
                                                                           const NativeString& name,
                                                                           mode_t mode);

// Removes the temporary files of `name` in `folder` that processes which
// have ended left behind (a write stopped by a signal or a crash).
void remove_stale_temporaries(int folder, const NativeString& name);

}  // namespace vantorel::posix
