/*
 * Moving hands over the handle and leaves kNoHandle behind, so each handle is closed by exactly
 * one HeldFolder, through close_handle.
 */
#include "platform/held_folder.h"

#include <utility>

namespace vantorel {

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)),
      path_(std::move(other.path_)),
      identity_(other.identity_) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
    // Swapping gives this folder's old handle to `other`, whose destructor closes it.
    std::swap(handle_, other.handle_);
    std::swap(path_, other.path_);
    std::swap(identity_, other.identity_);
    return *this;
}

HeldFolder::~HeldFolder() {
    close();
}

void HeldFolder::close() {
    if (handle_ != kNoHandle) {
        close_handle(std::exchange(handle_, kNoHandle));
    }
}

}  // namespace vantorel
