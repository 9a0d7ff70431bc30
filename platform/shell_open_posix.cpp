#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/shell_open.h"
#include "platform/system_error.h"

extern char** environ;

namespace vantorel {

std::optional<std::string> spawn_detached(const std::vector<NativeString>& argv) {
    if (argv.empty()) {
        return std::string("empty command");
    }
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    // posix_spawnp reports a failed exec (a missing program, say) in its
    // return value. The program is then reaped by a small detached thread so
    // that it never lingers as a zombie and the caller never waits for it.
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        return std::string(argv[0]) + ": " + system_error_text(error);
    }
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return std::nullopt;
}

std::optional<std::string> open_with_default_app(const NativeString& path) {
    return spawn_detached({"xdg-open", path});
}

NativeString parent_folder(const NativeString& path) {
    const auto slash = path.find_last_of('/');
    if (slash == NativeString::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

}  // namespace vantorel
