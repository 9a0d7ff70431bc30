// Generates a deterministic folder tree for the scan benchmark: nested
// folders of varying depth and width holding small files with varied names
// and extensions. The same seed always gives the same tree.
//
//   make_scan_tree DIR [--files N] [--seed S]

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kExtensions[] = {".jpg", ".PNG", ".mp4", ".mp3",  ".docx", ".pdf", ".txt",
                                       ".zip", ".cpp", ".h",   ".json", ".dat",  "",     ".tar.gz"};
constexpr const char* kStems[] = {"IMG_", "报告",  "notes-", "backup ",
                                  "数据", "track", "src_",   "photo"};

bool make_folder(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

void write_file(const std::string& path, std::size_t size, std::mt19937& random) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::string content(size, '\0');
    for (char& c : content) {
        c = static_cast<char>(random());
    }
    if (::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        std::perror(path.c_str());
        std::exit(1);
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_scan_tree DIR [--files N] [--seed S]\n");
        return 2;
    }
    const std::string root = argv[1];
    long files = 200000;
    unsigned seed = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (flag == "--files")
            files = std::atol(argv[i + 1]);
        if (flag == "--seed")
            seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    }
    std::mt19937 random(seed);
    make_folder(root);

    // A random walk over folders: mostly stay, sometimes go down a level
    // (creating a folder), sometimes go back up, so the tree mixes wide
    // folders with deep chains.
    std::vector<std::string> stack{root};
    long folder_count = 0;
    for (long i = 0; i < files; ++i) {
        const unsigned move = random() % 100;
        if (move < 6 && stack.size() < 12) {
            std::string child = stack.back() + "/dir" + std::to_string(folder_count++);
            make_folder(child);
            stack.push_back(std::move(child));
        } else if (move < 11 && stack.size() > 1) {
            stack.pop_back();
        }
        const std::string name = std::string(kStems[random() % std::size(kStems)]) +
                                 std::to_string(i) + kExtensions[random() % std::size(kExtensions)];
        write_file(stack.back() + "/" + name, random() % 512, random);
    }
    std::printf("%ld files in %ld folders below %s\n", files, folder_count + 1, root.c_str());
    return 0;
}
