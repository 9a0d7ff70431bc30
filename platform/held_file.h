#pragma once
// A file below the chosen folder, opened where it lies and held open: the
// folders from the chosen one down to it are entered without following a
// link and without leaving the chosen folder's file system, and the file
// itself is opened without following a link. What is checked through it
// (its identity, status and bytes) is the file a removal through it then
// removes, however its path changes meanwhile.

#include <memory>
#include <optional>
#include <string>

#include "platform/file_ops.h"
#include "platform/file_reader.h"
#include "platform/file_status.h"

namespace vantorel {

inline constexpr std::string_view kReplacedMeanwhile = "文件已被另一个文件替换";

class HeldFile {
public:
    // Opens the regular file `path` below `base`. A link, a folder or
    // anything but a regular file is refused, as is a path leaving `base`'s
    // file system; `error` says why.
    static std::optional<HeldFile> open(const NativeString& base, const NativeString& path,
                                        std::string& error);

    HeldFile(HeldFile&&) noexcept;
    HeldFile& operator=(HeldFile&&) noexcept;
    ~HeldFile();

    // The open file's stamp, read when it was opened.
    const FileStamp& stamp() const;

    // Reads the open file from its start; nothing when it cannot be read.
    std::optional<FileReader> read() const;

    // Whether its name still names this very file.
    bool at_its_name() const;

    // Deletes the file for good (never to a recycle bin). Refused when its
    // name has meanwhile been given to another file (`kReplacedMeanwhile`).
    OpError remove();

private:
    struct State;
    explicit HeldFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace vantorel
