// Writes the deterministic tree the duplicate-search benchmark runs on:
//
//   make_duplicate_tree DIR [FILES]
//   make_duplicate_tree DIR --large
//
// FILES (default 200,000) files of 1 KiB to 256 KiB, most of them small, in
// 200 folders: about a fifth in duplicate groups of 2 to 5 copies, 5 % in
// pairs of equal size that differ only in their last byte, 1 % empty, the
// rest unique; plus 40 files of 12 to 30 MiB: 10 pairs of copies, 5 pairs
// sharing their first MiB but differing later, and 5 pairs of other sizes
// sharing their first MiB with one of those. The same arguments always give
// the same bytes.
//
// With --large: 30 files of 50 to 500 MiB (5.3 GiB in all), ten contents of
// three files each. Of every content two files are copies; the third is a
// third copy for half of them and for the others differs in its last byte,
// so the search must read every file to the end.

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr int kFolders = 200;

// splitmix64: small, fast and good enough to make contents unrelated.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    std::uint64_t below(std::uint64_t n) { return next() % n; }
};

// Mostly small files, as on real disks: 1 KiB + 255 KiB × u^17.
std::size_t small_file_size(Random& random) {
    return 1024 + static_cast<std::size_t>(261120.0 * std::pow(random.unit(), 17.0));
}

class TreeWriter {
public:
    explicit TreeWriter(std::string root) : root_(std::move(root)) {
        ::mkdir(root_.c_str(), 0755);
        for (int i = 0; i < kFolders; ++i) {
            ::mkdir(folder(i).c_str(), 0755);
        }
    }

    // Writes `size` bytes: the stream of `head_seed` for the first `head`
    // bytes, then that of `tail_seed`; `last_byte_flip` changes the last one.
    void write(std::size_t size, std::uint64_t head_seed, std::uint64_t tail_seed, std::size_t head,
               bool last_byte_flip = false) {
        buffer_.resize(size);
        fill(0, std::min(head, size), head_seed);
        if (head < size) {
            fill(head, size, tail_seed);
        }
        if (last_byte_flip && size > 0) {
            buffer_[size - 1] ^= 0x5A;
        }
        const std::string path = folder(static_cast<int>(placement_.below(kFolders))) + "/f" +
                                 std::to_string(count_++) + ".bin";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(buffer_.data(), 1, size, file) != size) {
            std::perror(path.c_str());
            std::exit(1);
        }
        std::fclose(file);
        bytes_ += size;
    }

    std::size_t count() const { return count_; }
    std::uint64_t bytes() const { return bytes_; }

private:
    std::string folder(int i) const { return root_ + "/d" + std::to_string(i); }
    void fill(std::size_t from, std::size_t to, std::uint64_t seed) {
        Random stream{seed};
        for (std::size_t i = from; i < to; i += 8) {
            const std::uint64_t word = stream.next();
            for (std::size_t b = 0; b < 8 && i + b < to; ++b) {
                buffer_[i + b] = static_cast<unsigned char>(word >> (8 * b));
            }
        }
    }

    std::string root_;
    std::vector<unsigned char> buffer_;
    Random placement_{42};
    std::size_t count_ = 0;
    std::uint64_t bytes_ = 0;
};

void write_large_tree(TreeWriter& tree) {
    constexpr std::size_t kSizesMiB[] = {50, 75, 100, 125, 150, 175, 200, 250, 300, 385};
    std::uint64_t seed = 7000;
    for (std::size_t i = 0; i < std::size(kSizesMiB); ++i) {
        const std::size_t size = kSizesMiB[i] * kMiB + 4321 * i;
        const std::uint64_t content = seed++;
        tree.write(size, content, content, size);
        tree.write(size, content, content, size);
        tree.write(size, content, content, size, i % 2 == 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_duplicate_tree DIR [FILES | --large]\n");
        return 2;
    }
    if (argc > 2 && std::string(argv[2]) == "--large") {
        TreeWriter tree(argv[1]);
        write_large_tree(tree);
        std::printf("%zu files, %.2f GB\n", tree.count(), static_cast<double>(tree.bytes()) / 1e9);
        return 0;
    }
    const std::size_t files = argc > 2 ? std::stoul(argv[2]) : 200000;
    TreeWriter tree(argv[1]);
    Random random{2024};
    std::uint64_t seed = 1;

    const std::size_t grouped = files / 5, near = files / 20, empty = files / 100;
    while (tree.count() < grouped) {  // groups of 2 to 5 copies
        const std::size_t size = small_file_size(random);
        const std::uint64_t content = seed++;
        for (std::uint64_t copies = 2 + random.below(4); copies > 0; --copies) {
            tree.write(size, content, content, size);
        }
    }
    for (std::size_t i = 0; i < near / 2; ++i) {  // same size, last byte differs
        const std::size_t size = small_file_size(random);
        const std::uint64_t content = seed++;
        tree.write(size, content, content, size);
        tree.write(size, content, content, size, true);
    }
    for (std::size_t i = 0; i < empty; ++i) {
        tree.write(0, 0, 0, 0);
    }
    const std::size_t large = 40;
    while (tree.count() < files - large) {
        tree.write(small_file_size(random), seed, seed, 0), ++seed;
    }

    std::vector<std::uint64_t> shared_heads;
    for (int pair = 0; pair < 10; ++pair) {  // exact copies
        const std::size_t size = (12 + random.below(19)) * kMiB + random.below(kMiB);
        const std::uint64_t content = seed++;
        tree.write(size, content, content, size);
        tree.write(size, content, content, size);
    }
    for (int pair = 0; pair < 5; ++pair) {  // first MiB shared, tails differ
        const std::size_t size = (12 + random.below(19)) * kMiB + random.below(kMiB);
        const std::uint64_t head = seed++;
        shared_heads.push_back(head);
        tree.write(size, head, seed++, kMiB);
        tree.write(size, head, seed++, kMiB);
    }
    for (const std::uint64_t head : shared_heads) {  // another size, a pair's first MiB
        const std::size_t size = (12 + random.below(19)) * kMiB + random.below(kMiB);
        tree.write(size, head, seed++, kMiB);
        tree.write(size, head, seed++, kMiB);
    }
    std::printf("%zu files, %.2f GB\n", tree.count(), static_cast<double>(tree.bytes()) / 1e9);
    return 0;
}
