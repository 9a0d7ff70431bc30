#pragma once
// Deleting a copy only once another copy is known to remain, safely against
// another process doing the same: the copy is first moved aside, under a
// hidden name in its own folder, then the other copy is checked, then the
// copy is deleted, or put back if the check fails. Two programs deleting
// each other's copies this way cannot both succeed: whichever checks second
// finds the other's copy gone and puts its own back.

#include <memory>
#include <optional>
#include <string>

#include "platform/file_ops.h"
#include "platform/file_reader.h"
#include "platform/file_status.h"

namespace vantorel {

class SetAsideFile {
public:
    // Moves the regular file `path` below `base` aside, through the folders
    // below `base` entered without following links (as the guarded delete
    // does). A link, a folder or anything but a regular file is refused.
    static std::optional<SetAsideFile> move_aside(const NativeString& base,
                                                  const NativeString& path, std::string& error);

    SetAsideFile(SetAsideFile&&) noexcept;
    SetAsideFile& operator=(SetAsideFile&&) = delete;
    // Puts the file back unless it was deleted or put back already.
    ~SetAsideFile();

    // The file's stamp as it was just before it was moved aside.
    const FileStamp& stamp() const;

    // Opens the moved file for reading.
    std::optional<FileReader> read() const;

    // Deletes the moved file for good.
    OpError remove();

    // Moves the file back to its name. Never replaces what has taken that
    // name meanwhile: the file then stays under its hidden name, and the
    // error says where.
    OpError put_back();

private:
    struct State;
    explicit SetAsideFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace vantorel
