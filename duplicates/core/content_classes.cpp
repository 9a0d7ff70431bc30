#include "duplicates/core/content_classes.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

#include "duplicates/core/side_lane.h"
#include "platform/file_reader.h"
#include "platform/md5.h"

namespace vantorel {
namespace {

// How the files are read: chunk size, and chunk slots per file. While
// chunks go through MD5 beside the reading, the reading may run ahead by up
// to 8 MiB of chunks in all (more only if each file's two slots of the
// plain chunk size take more), 2 to 16 chunks per file.
struct Chunking {
    std::size_t size;
    std::size_t depth;
};

Chunking chunking(ClassDigest digest, std::size_t files, std::size_t chunk_size,
                  std::size_t digest_chunk_size) {
    constexpr std::size_t kAheadBytes = 8 * 1024 * 1024;
    if (digest != ClassDigest::beside || files == 0) {
        return {chunk_size, 1};
    }
    const std::size_t size =
        std::min(digest_chunk_size, std::max(chunk_size, kAheadBytes / (2 * files)));
    return {size, std::clamp<std::size_t>(kAheadBytes / (files * size), 2, 16)};
}

struct OpenFile {
    std::size_t index;
    FileReader reader;
    std::uint64_t expected;  // bytes it must give in all: its size, at most the limit
    std::uint64_t taken = 0;
    std::byte* slots = nullptr;  // round r's chunk goes into slot r % depth
    std::span<const std::byte> chunk = {};
};

using Digest = std::optional<Md5>;  // empty until its job starts it

struct FileClass {
    std::vector<OpenFile*> files;
    Digest* digest = nullptr;  // the MD5 of the bytes so far, when wanted
};

// One digest step, done in order with the others of its round: a new class
// starts from a copy of its parent's digest, then every class digests its
// chunk.
struct DigestStep {
    Digest* digest;
    const Digest* parent;  // for a copy
    std::span<const std::byte> bytes;
};

// One call of `split`: the open files, the classes still being compared and
// those whose comparison is over.
class SplitRun {
public:
    SplitRun(Chunking chunking, ClassDigest digest, std::uint64_t& bytes_read,
             std::uint64_t& bytes_hashed)
        : chunk_size_(chunking.size),
          depth_(chunking.depth),
          digest_(digest),
          lane_(digest == ClassDigest::beside),
          bytes_read_(bytes_read),
          bytes_hashed_(bytes_hashed) {}

    void open(std::span<const SplitFile> files, std::uint64_t limit,
              std::vector<std::vector<std::byte>>& buffers) {
        files_.reserve(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::optional<FileReader> reader = FileReader::open(*files[i].path);
            if (reader && reader->size() == files[i].size) {
                files_.push_back(OpenFile{i, std::move(*reader), std::min(files[i].size, limit)});
            }
        }
        if (buffers.size() < files_.size()) {
            buffers.resize(files_.size());
        }
        for (std::size_t f = 0; f < files_.size(); ++f) {
            buffers[f].resize(depth_ * chunk_size_);
            files_[f].slots = buffers[f].data();
        }
        FileClass& all = open_.emplace_back();
        for (OpenFile& file : files_) {
            all.files.push_back(&file);
        }
        if (digesting_) {
            all.digest = &digests_.emplace_back();
        }
    }

    // Compares the next `want` bytes of every open class.
    void compare_round(std::size_t want, std::size_t round) {
        lane_.wait(depth_ - 1);  // the digest steps that used this round's slots are done
        std::vector<FileClass> next;
        std::vector<DigestStep> steps;
        for (FileClass& file_class : open_) {
            if (file_class.files.size() >= 2) {
                split_class(file_class, want, round, next, steps);
            }
        }
        open_ = std::move(next);
        if (steps.empty()) {
            return;
        }
        lane_.run([steps = std::move(steps)] {
            for (const DigestStep& step : steps) {
                if (step.parent == nullptr) {
                    (step.digest->has_value() ? **step.digest : step.digest->emplace())
                        .update(step.bytes);
                } else if (step.parent->has_value()) {
                    step.digest->emplace(**step.parent);
                } else {
                    step.digest->emplace();
                }
            }
        });
    }

    bool comparing() const { return !open_.empty(); }

    std::vector<ContentClass> classes() {
        lane_.wait();
        for (FileClass& file_class : open_) {  // compared up to the limit
            if (file_class.files.size() >= 2) {
                done_.push_back(std::move(file_class));
            }
        }
        std::vector<ContentClass> classes;
        for (const FileClass& file_class : done_) {
            ContentClass& out = classes.emplace_back();
            for (const OpenFile* file : file_class.files) {
                out.members.push_back(ClassMember{file->index, file->reader.stamp()});
            }
            if (digesting_) {
                out.md5 = file_class.digest->has_value() ? (*file_class.digest)->hex_digest()
                                                         : Md5().hex_digest();
            }
        }
        std::ranges::sort(classes, {}, [](const auto& c) { return c.members.front().index; });
        return classes;
    }

private:
    // Reads this chunk of every file of the class, then splits the class by
    // what was read: parts of two or more files go on (or are done, when
    // their files have ended), lone files drop out.
    void split_class(FileClass& file_class, std::size_t want, std::size_t round,
                     std::vector<FileClass>& next, std::vector<DigestStep>& steps) {
        std::vector<std::vector<OpenFile*>> parts;
        for (OpenFile* file : file_class.files) {
            if (!read_chunk(*file, want, round)) {
                continue;
            }
            const auto same = [&](const std::vector<OpenFile*>& part) {
                const auto a = part.front()->chunk, b = file->chunk;
                return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
            };
            const auto part = std::ranges::find_if(parts, same);
            (part == parts.end() ? parts.emplace_back() : *part).push_back(file);
        }
        std::vector<FileClass> pieces;
        for (std::vector<OpenFile*>& part : parts) {
            if (part.size() >= 2) {
                pieces.push_back(FileClass{std::move(part), nullptr});
            }
        }
        if (digesting_) {
            add_digest_steps(file_class, pieces, steps);
        }
        for (FileClass& piece : pieces) {
            // A short chunk means every file of the part has ended.
            (piece.files.front()->chunk.size() < want ? done_ : next).push_back(std::move(piece));
        }
    }

    // The first part goes on with its parent's digest; the others start from
    // copies of it, queued before the parent's digest takes this round's
    // bytes. Then each part's digest takes the chunk its files share.
    void add_digest_steps(const FileClass& parent, std::vector<FileClass>& pieces,
                          std::vector<DigestStep>& steps) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i == 0) {
                pieces[i].digest = parent.digest;
            } else {
                pieces[i].digest = &digests_.emplace_back();
                steps.push_back(DigestStep{pieces[i].digest, parent.digest, {}});
            }
        }
        for (const FileClass& piece : pieces) {
            const std::span<const std::byte> bytes = piece.files.front()->chunk;
            steps.push_back(DigestStep{piece.digest, nullptr, bytes});
            bytes_hashed_ += bytes.size();
        }
    }

    // Reads the file's next chunk; false when it cannot, or when it gives
    // other than what its size promised (it changed since it was measured).
    bool read_chunk(OpenFile& file, std::size_t want, std::size_t round) {
        const std::span<std::byte> buffer(file.slots + (round % depth_) * chunk_size_, want);
        const std::optional<std::size_t> got = file.reader.read(buffer);
        if (!got) {
            return false;
        }
        bytes_read_ += *got;
        if (*got != std::min<std::uint64_t>(want, file.expected - file.taken)) {
            return false;
        }
        file.taken += *got;
        file.chunk = buffer.first(*got);
        return true;
    }

    const std::size_t chunk_size_;
    const std::size_t depth_;  // chunk slots per file
    const ClassDigest digest_;
    const bool digesting_ = digest_ != ClassDigest::none;
    std::deque<Digest> digests_;  // stable addresses for the lane's steps
    std::vector<OpenFile> files_;
    std::vector<FileClass> open_;
    std::vector<FileClass> done_;
    SideLane lane_;  // after what its jobs use: it is destroyed, and waits, first
    std::uint64_t& bytes_read_;
    std::uint64_t& bytes_hashed_;
};

}  // namespace

std::vector<ContentClass> ContentSplitter::split(std::span<const SplitFile> files,
                                                 std::uint64_t limit, ClassDigest digest,
                                                 std::stop_token stop) {
    const Chunking chunks = chunking(digest, files.size(), chunk_size_, digest_chunk_size_);
    SplitRun run(chunks, digest, bytes_read_, bytes_hashed_);
    run.open(files, limit, buffers_);
    std::size_t round = 0;
    for (std::uint64_t offset = 0; offset < limit && run.comparing(); ++round) {
        if (stop.stop_requested()) {
            return {};
        }
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunks.size, limit - offset));
        run.compare_round(want, round);
        offset += want;
    }
    return run.classes();
}

}  // namespace vantorel
