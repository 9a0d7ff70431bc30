#pragma once
// A file system mounted on a folder of a test for as long as it lives:
// a fresh tmpfs, or a bind mount of another folder. Only root may mount;
// `mounted()` says whether it took, and tests skip where it did not.
#ifndef _WIN32

#include <sys/mount.h>

#include <string>

namespace vantorel::testing {

class ScopedMount {
public:
    static ScopedMount tmpfs(const std::string& on) {
        return ScopedMount(on, ::mount("none", on.c_str(), "tmpfs", 0, nullptr) == 0);
    }
    static ScopedMount bind(const std::string& folder, const std::string& on) {
        return ScopedMount(on, ::mount(folder.c_str(), on.c_str(), nullptr, MS_BIND, nullptr) == 0);
    }
    ScopedMount(ScopedMount&& other) noexcept : on_(other.on_), mounted_(other.mounted_) {
        other.mounted_ = false;
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount() {
        if (mounted_) {
            ::umount2(on_.c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }

private:
    ScopedMount(std::string on, bool mounted) : on_(std::move(on)), mounted_(mounted) {}
    std::string on_;
    bool mounted_;
};

}  // namespace vantorel::testing

#endif
