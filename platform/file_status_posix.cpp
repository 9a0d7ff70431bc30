#include <sys/stat.h>

#include "platform/file_status.h"

namespace vantorel {

bool path_exists(const NativeString& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

}  // namespace vantorel
