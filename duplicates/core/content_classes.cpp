#include "duplicates/core/content_classes.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/file_reader.h"

namespace vantorel {
namespace {

struct OpenFile {
    std::size_t index;
    FileReader reader;
    std::size_t slot;    // its chunk buffer
    std::size_t length;  // bytes in the current chunk
};

using FileClass = std::vector<OpenFile*>;

}  // namespace

std::vector<std::vector<ClassMember>> ContentSplitter::split(
    std::span<const NativeString* const> paths, std::uint64_t limit) {
    std::vector<OpenFile> files;
    files.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (std::optional<FileReader> reader = FileReader::open(*paths[i])) {
            files.push_back(OpenFile{i, std::move(*reader), files.size(), 0});
        }
    }
    if (buffers_.size() < files.size()) {
        buffers_.resize(files.size());
    }
    for (std::vector<std::byte>& buffer : buffers_) {
        buffer.resize(chunk_size_);
    }

    std::vector<FileClass> open_classes(1);
    for (OpenFile& file : files) {
        open_classes.front().push_back(&file);
    }
    std::vector<FileClass> finished;
    for (std::uint64_t offset = 0; offset < limit && !open_classes.empty();) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk_size_, limit - offset));
        std::vector<FileClass> next;
        for (FileClass& file_class : open_classes) {
            if (file_class.size() < 2) {
                continue;
            }
            // Read this chunk of every file of the class, then split the
            // class by what was read.
            std::vector<FileClass> parts;
            for (OpenFile* file : file_class) {
                const auto got = file->reader.read(std::span(buffers_[file->slot].data(), want));
                if (!got) {
                    continue;  // unreadable now: left out
                }
                file->length = *got;
                bytes_read_ += *got;
                const auto same = [&](const FileClass& part) {
                    const OpenFile* first = part.front();
                    return first->length == file->length &&
                           std::memcmp(buffers_[first->slot].data(), buffers_[file->slot].data(),
                                       file->length) == 0;
                };
                const auto part = std::ranges::find_if(parts, same);
                (part == parts.end() ? parts.emplace_back() : *part).push_back(file);
            }
            for (FileClass& part : parts) {
                if (part.size() < 2) {
                    continue;
                }
                // A short chunk means every file of the part has ended.
                (part.front()->length < want ? finished : next).push_back(std::move(part));
            }
        }
        open_classes = std::move(next);
        offset += want;
    }
    for (FileClass& file_class : open_classes) {  // reached `limit`
        if (file_class.size() >= 2) {
            finished.push_back(std::move(file_class));
        }
    }

    std::vector<std::vector<ClassMember>> classes;
    for (const FileClass& file_class : finished) {
        std::vector<ClassMember>& members = classes.emplace_back();
        for (const OpenFile* file : file_class) {
            members.push_back(ClassMember{file->index, file->reader.identity()});
        }
    }
    std::ranges::sort(classes, {}, [](const auto& members) { return members.front().index; });
    return classes;
}

}  // namespace vantorel
