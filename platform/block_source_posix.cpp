/*
 * Reads a volume's raw bytes on POSIX. open_volume opens the path read-only, refuses anything but
 * a regular file or block device, and wraps the descriptor in FileBlocks, whose read fills the
 * whole span by repeated pread calls.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/block_source.h"
#include "platform/posix_descriptor.h"

namespace vantorel {
namespace {

class FileBlocks final : public BlockSource {
public:
    explicit FileBlocks(posix::Descriptor file) : file_(std::move(file)) {}

    bool read(std::uint64_t offset, std::span<std::uint8_t> into) override {
        std::size_t done = 0;
        // pread may return fewer bytes than asked, so the loop resumes at offset + done until the
        // span is full.
        while (done < into.size()) {
            const ssize_t got = ::pread(file_.get(), into.data() + done, into.size() - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // Zero means the end came first: 512 bytes asked 100 before the end reads 100, then
            // gets 0 and fails.
            if (got <= 0) {
                error_ = got == 0 ? "读取超出卷的末尾" : std::strerror(errno);
                return false;
            }
            done += static_cast<std::size_t>(got);
        }
        return true;
    }
    std::string error() const override { return error_; }

private:
    posix::Descriptor file_;
    std::string error_;
};

}  // namespace

OpenedVolume open_volume(const NativeString& path) {
    OpenedVolume opened;
    // Never for writing; non-blocking so that a FIFO given by mistake is
    // not waited on before it is refused.
    posix::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0) {
        // errno comes from whichever of open or fstat failed.
        opened.denied = errno == EACCES || errno == EPERM;
        opened.error = std::strerror(errno);
        return opened;
    }
    if (!S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode)) {
        opened.error = "不是映像文件或块设备";
        return opened;
    }
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    opened.source = std::make_unique<FileBlocks>(std::move(file));
    return opened;
}

}  // namespace vantorel
