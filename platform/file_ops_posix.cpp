/*
 * Carries out the guarded removals and the rename on POSIX. Each call first opens the parent
 * folder of path through posix::open_parent_beneath, which also gives the last name or an error
 * text, then acts with an *at call on that descriptor and name. File removal and empty-folder
 * removal share remove_beneath and differ only in the unlinkat flag.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/file_status_posix.h"
#include "platform/posix_descriptor.h"
#include "platform/posix_tree.h"
#include "platform/system_error.h"

namespace vantorel {
namespace {

using posix::Descriptor;

OpError last_error() {
    // errno is read here, directly after the failing call, before another call can change it.
    return std::string(system_error_text(errno));
}

using posix::rename_no_replace;

OpError remove_beneath(const NativeString& base, const NativeString& path, int flags) {
    NativeString name;
    OpError error;
    // When no descriptor comes back, error already holds the refusal text.
    const std::optional<Descriptor> parent = posix::open_parent_beneath(base, path, name, error);
    if (!parent) {
        return error;
    }
    // unlinkat never follows the last name: a link goes as a link, and
    // AT_REMOVEDIR refuses a link to a folder (ENOTDIR) and any content.
    if (::unlinkat(parent->get(), name.c_str(), flags) != 0) {
        return last_error();
    }
    return std::nullopt;
}

}  // namespace

OpError remove_tree_beneath(const NativeString& base, const NativeString& path) {
    NativeString name;
    OpError error;
    const std::optional<Descriptor> parent = posix::open_parent_beneath(base, path, name, error);
    if (!parent) {
        return error;
    }
    // Only the first failure is returned; the count of sockets, FIFOs and devices left behind is
    // dropped.
    return posix::remove_tree_at(parent->get(), name).error;
}

OpError rename_beneath(const NativeString& base, const NativeString& path, NativeView new_name) {
    NativeString name;
    OpError error;
    const std::optional<Descriptor> parent = posix::open_parent_beneath(base, path, name, error);
    if (!parent) {
        return error;
    }
    return rename_no_replace(parent->get(), name, NativeString(new_name));
}

OpError delete_file_beneath(const NativeString& base, const NativeString& path) {
    return remove_beneath(base, path, 0);
}

OpError remove_empty_folder_beneath(const NativeString& base, const NativeString& path) {
    return remove_beneath(base, path, AT_REMOVEDIR);
}

bool is_lack_of_rights(std::string_view error) {
    // Compares message texts, so it matches only messages that system_error_text built for these
    // two codes.
    return error == system_error_text(EACCES) || error == system_error_text(EPERM);
}

std::optional<FileIdentity> file_identity(const NativeString& path) {
    struct stat status {};
    // stat follows links, so a link and its target give the same identity.
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // file_high stays 0 here.
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace vantorel
