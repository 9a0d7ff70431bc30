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
    std::uint64_t expected;  // bytes it must give in all: its size, at most the limit
    std::uint64_t taken = 0;
    std::span<std::byte> buffer = {};
    std::span<const std::byte> chunk = {};
};

using FileClass = std::vector<OpenFile*>;

// One call of `split`: the open files, the classes still being compared and
// those whose comparison is over.
class SplitRun {
public:
    SplitRun(ReadMeter* meter, std::uint64_t& bytes_read)
        : meter_(meter), bytes_read_(bytes_read) {}

    void open(std::span<const SplitFile> files, std::uint64_t limit, std::size_t chunk,
              std::vector<std::byte>& buffer) {
        files_.reserve(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::optional<FileReader> reader = FileReader::open(*files[i].path);
            if (reader && reader->size() == files[i].size) {
                files_.push_back(OpenFile{i, std::move(*reader), std::min(files[i].size, limit)});
            }
        }
        if (buffer.size() < files_.size() * chunk) {
            buffer.resize(files_.size() * chunk);
        }
        FileClass& all = open_.emplace_back();
        for (std::size_t f = 0; f < files_.size(); ++f) {
            files_[f].buffer = std::span(buffer).subspan(f * chunk, chunk);
            all.push_back(&files_[f]);
        }
    }

    // Reads and compares the next `want` bytes of every open class.
    void compare_round(std::size_t want) {
        std::vector<FileClass> next;
        for (FileClass& file_class : open_) {
            if (file_class.size() >= 2) {
                split_class(file_class, want, next);
            }
        }
        open_ = std::move(next);
    }

    bool comparing() const { return !open_.empty(); }

    std::vector<ContentClass> classes() {
        for (FileClass& file_class : open_) {  // compared up to the limit
            if (file_class.size() >= 2) {
                done_.push_back(std::move(file_class));
            }
        }
        std::vector<ContentClass> classes;
        for (const FileClass& file_class : done_) {
            ContentClass& out = classes.emplace_back();
            for (const OpenFile* file : file_class) {
                out.members.push_back(ClassMember{file->index, file->reader.stamp()});
            }
        }
        std::ranges::sort(classes, {}, [](const auto& c) { return c.members.front().index; });
        return classes;
    }

private:
    // Reads this chunk of every file of the class, then splits the class by
    // what was read: parts of two or more files go on (or are done, when
    // their files have ended), lone files drop out.
    void split_class(const FileClass& file_class, std::size_t want, std::vector<FileClass>& next) {
        std::vector<FileClass> parts;
        for (OpenFile* file : file_class) {
            if (!read_chunk(*file, want)) {
                continue;
            }
            const auto same = [&](const FileClass& part) {
                const auto a = part.front()->chunk, b = file->chunk;
                return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
            };
            const auto part = std::ranges::find_if(parts, same);
            (part == parts.end() ? parts.emplace_back() : *part).push_back(file);
        }
        for (FileClass& part : parts) {
            if (part.size() >= 2) {
                // A short chunk means every file of the part has ended.
                (part.front()->chunk.size() < want ? done_ : next).push_back(std::move(part));
            }
        }
    }

    // Reads the file's next chunk; false when it cannot, or when it gives
    // other than what its size promised (it changed since it was measured).
    bool read_chunk(OpenFile& file, std::size_t want) {
        const std::span<std::byte> buffer = file.buffer.first(want);
        const std::optional<std::size_t> got = file.reader.read(buffer);
        if (!got) {
            return false;
        }
        bytes_read_ += *got;
        if (meter_ != nullptr) {
            meter_->bytes_read(*got);
        }
        if (*got != std::min<std::uint64_t>(want, file.expected - file.taken)) {
            return false;
        }
        file.taken += *got;
        file.chunk = buffer.first(*got);
        return true;
    }

    ReadMeter* meter_;
    std::uint64_t& bytes_read_;
    std::vector<OpenFile> files_;
    std::vector<FileClass> open_;
    std::vector<FileClass> done_;
};

}  // namespace

std::size_t ContentSplitter::chunk_for(std::span<const SplitFile> files,
                                       std::uint64_t limit) const {
    constexpr std::size_t kClassBytes = 2 * 1024 * 1024;
    std::uint64_t longest = 1;
    for (const SplitFile& file : files) {
        longest = std::max(longest, std::min(file.size, limit));
    }
    const std::size_t roomy = std::clamp(kClassBytes / std::max<std::size_t>(files.size(), 1),
                                         chunk_size_, max_chunk_size_);
    // One byte more than the longest file shows at once that it has grown.
    return static_cast<std::size_t>(std::min<std::uint64_t>(roomy, longest + 1));
}

std::vector<ContentClass> ContentSplitter::split(std::span<const SplitFile> files,
                                                 std::uint64_t limit, std::stop_token stop) {
    const std::size_t chunk = chunk_for(files, limit);
    SplitRun run(meter_, bytes_read_);
    run.open(files, limit, chunk, buffer_);
    for (std::uint64_t offset = 0; offset < limit && run.comparing();) {
        if (stop.stop_requested()) {
            return {};
        }
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, limit - offset));
        run.compare_round(want);
        offset += want;
    }
    return run.classes();
}

}  // namespace vantorel
