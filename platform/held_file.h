#pragma once
// A file below the chosen folder, found where it lies and held there: the
// folders from the chosen one down to it are entered without following a
// link and without leaving the chosen folder's file system, and the file
// itself is never taken through a link. What is checked through it (its
// identity, status and bytes) is the file a removal through it removes.

#include <memory>
#include <optional>
#include <string>

#include "platform/file_ops.h"
#include "platform/file_reader.h"
#include "platform/file_status.h"

namespace vantorel {

inline constexpr std::string_view kReplacedMeanwhile = "文件已被另一个文件替换";

// The folder the user chose, opened once for many files below it.
class ChosenFolder {
public:
    static std::optional<ChosenFolder> open(const NativeString& path, std::string& error);

    ChosenFolder(ChosenFolder&&) noexcept;
    ChosenFolder& operator=(ChosenFolder&&) noexcept;
    ~ChosenFolder();

    const NativeString& path() const;

private:
    friend class HeldFile;
    struct State;
    explicit ChosenFolder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

class HeldFile {
public:
    // Finds the regular file `path` below `base`. A link, a folder or
    // anything but a regular file is refused, as is a path leaving `base`'s
    // file system; `error` says why.
    static std::optional<HeldFile> open(const ChosenFolder& base, const NativeString& path,
                                        std::string& error);

    HeldFile(HeldFile&&) noexcept;
    HeldFile& operator=(HeldFile&&) noexcept;
    ~HeldFile();

    // The file's stamp, read when it was found.
    const FileStamp& stamp() const;

    // Reads this very file from its start; nothing when it cannot be read
    // (or its name no longer names it).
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
