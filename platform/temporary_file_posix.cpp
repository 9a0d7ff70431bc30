/*
 * Creates and clears the temporary files that POSIX writes use beside their target, always
 * relative to an open folder descriptor.
 */
#include "platform/temporary_file_posix.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <random>
#include <vector>

#include "platform/hidden_names.h"

namespace vantorel::posix {

std::optional<std::pair<Descriptor, NativeString>> create_temporary_beside(int folder,
                                                                           const NativeString& name,
                                                                           mode_t mode) {
    std::random_device random;
    // O_CREAT with O_EXCL fails with EEXIST when the random name is taken, so only that case
    // retries, up to 100 names; any other error stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        NativeString candidate = temporary_name(name, current_process_id(), random());
        Descriptor fd(
            ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd.valid()) {
            return std::pair{std::move(fd), std::move(candidate)};
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void remove_stale_temporaries(int folder, const NativeString& name) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success fdopendir owns the descriptor and closedir closes it, so the descriptor is closed
    // by hand only when fdopendir failed.
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (dir == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return;
    }
    std::vector<NativeString> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<std::uint64_t> process = temporary_name_process(entry->d_name, name);
        if (process && !process_is_running(*process)) {
            stale.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    // Deletion waits until the listing is closed, so the folder does not change while it is being
    // read; a failed unlink is ignored.
    for (const NativeString& leftover : stale) {
        ::unlinkat(folder, leftover.c_str(), 0);
    }
}

}  // namespace vantorel::posix
