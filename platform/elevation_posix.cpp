#include "platform/elevation.h"

namespace vantorel {

// Elsewhere the table is read from images and partitions the user names,
// with whatever rights the user started the program with.
bool relaunch_elevated(const NativeString&) {
    return false;
}

}  // namespace vantorel
