#include "platform/file_status.h"
#include "platform/win_util.h"

namespace vantorel {

bool path_exists(const NativeString& path) {
    // Opening follows links, so a dangling link does not count.
    return !path.empty() && win::open_for_status(path).valid();
}

}  // namespace vantorel
