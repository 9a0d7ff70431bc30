// windows.h (through win_handle.h) before the headers that build on it.
#include "platform/win_handle.h"
#include "platform/win_path.h"

#include <winioctl.h>

#include <algorithm>

#include "platform/block_source.h"

namespace vantorel {
namespace {

// Reads of a volume device must start and end on sector boundaries, into
// memory aligned as the device asks (Windows refuses what Wine accepts).
// 4 KiB covers every sector size NTFS uses, and pages are aligned to it.
constexpr std::uint64_t kAlignment = 4096;
constexpr std::size_t kPiece = std::size_t{4} << 20;

class AlignedBuffer {
public:
    explicit AlignedBuffer(std::size_t size)
        : size_(size),
          data_(static_cast<std::uint8_t*>(
              ::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))) {}
    ~AlignedBuffer() {
        if (data_ != nullptr) {
            ::VirtualFree(data_, 0, MEM_RELEASE);
        }
    }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    std::size_t size_;
    std::uint8_t* data_;
};

class VolumeBlocks final : public BlockSource {
public:
    explicit VolumeBlocks(win::Handle volume)
        : volume_(std::move(volume)), buffer_(kPiece + 2 * kAlignment) {}

    bool read(std::uint64_t offset, std::span<std::uint8_t> into) override {
        if (buffer_.data() == nullptr) {
            error_ = "内存不足";
            return false;
        }
        std::size_t done = 0;
        while (done < into.size()) {
            const std::uint64_t at = offset + done;
            const std::uint64_t start = at / kAlignment * kAlignment;
            const std::size_t wanted = std::min(into.size() - done, kPiece);
            const std::uint64_t end = (at + wanted + kAlignment - 1) / kAlignment * kAlignment;
            const auto length = static_cast<DWORD>(end - start);
            OVERLAPPED position{};
            position.Offset = static_cast<DWORD>(start);
            position.OffsetHigh = static_cast<DWORD>(start >> 32);
            DWORD got = 0;
            if (!::ReadFile(volume_.get(), buffer_.data(), length, &got, &position)) {
                error_ = win::last_error_text();
                return false;
            }
            // The rounded-up end may lie past the volume's: only what was
            // asked for must have come.
            if (got < at - start + wanted) {
                error_ = "读取超出卷的末尾";
                return false;
            }
            std::copy_n(buffer_.data() + (at - start), wanted, into.data() + done);
            done += wanted;
        }
        return true;
    }

    std::optional<ntfs::Geometry> system_geometry() override {
        NTFS_VOLUME_DATA_BUFFER data{};
        DWORD got = 0;
        if (!::DeviceIoControl(volume_.get(), FSCTL_GET_NTFS_VOLUME_DATA, nullptr, 0, &data,
                               sizeof data, &got, nullptr)) {
            return std::nullopt;  // not answered (Wine), or not NTFS: the boot sector decides
        }
        ntfs::Geometry geometry;
        geometry.sector_size = data.BytesPerSector;
        geometry.cluster_size = data.BytesPerCluster;
        geometry.record_size = data.BytesPerFileRecordSegment;
        geometry.mft_offset =
            static_cast<std::uint64_t>(data.MftStartLcn.QuadPart) * data.BytesPerCluster;
        return geometry;
    }

    std::string error() const override { return error_; }

private:
    win::Handle volume_;
    AlignedBuffer buffer_;
    std::string error_;
};

}  // namespace

OpenedVolume open_volume(const NativeString& path) {
    OpenedVolume opened;
    // A device path ("\\.\C:") is given as it is; a file's in the extended form.
    const NativeString name = path.starts_with(L"\\\\.\\") ? path : win::extended_path(path);
    // Read access only, sharing everything: nothing is locked, and the
    // volume stays in use by everyone else while it is read.
    win::Handle volume(::CreateFileW(name.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr));
    if (!volume.valid()) {
        opened.denied = ::GetLastError() == ERROR_ACCESS_DENIED;
        opened.error = win::last_error_text();
        return opened;
    }
    opened.source = std::make_unique<VolumeBlocks>(std::move(volume));
    return opened;
}

}  // namespace vantorel
