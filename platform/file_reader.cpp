#include "platform/file_reader.h"

#include <utility>

namespace vantorel {

// Moving and destroying are the same everywhere; opening, reading and
// closing are in the platform files.

FileReader::FileReader(FileReader&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), stamp_(other.stamp_) {}

FileReader& FileReader::operator=(FileReader&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, kNoHandle);
        stamp_ = other.stamp_;
    }
    return *this;
}

FileReader::~FileReader() {
    close();
}

}  // namespace vantorel
