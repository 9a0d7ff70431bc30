// Sorting files into classes of identical bytes by comparing them.

#include <gtest/gtest.h>

#include "duplicates/core/content_classes.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::TempTree;

std::string pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + seed * 7919) >> 3);
    }
    return bytes;
}

// Files that share a beginning and part at different points, one that ends
// early, and one not of the size it is given as, however the chunks fall.
TEST(ContentClasses, SortsFilesIntoClassesOfTheSameBytes) {
    TempTree tree;
    const std::string a = pattern(300, 1);
    const std::string c = a.substr(0, 200) + pattern(100, 2);
    const std::string e = a.substr(0, 100) + pattern(200, 3);
    const std::string g = a.substr(0, 299);
    const std::vector<std::pair<std::string, std::uint64_t>> files = {
        {a, 300}, {a, 300}, {c, 300}, {c, 300}, {e, 300},
        {a, 300}, {g, 299}, {g, 299}, {a, 301},  // the last: its size is not what it is given as
    };
    std::vector<NativeString> paths;
    for (std::size_t i = 0; i < files.size(); ++i) {
        paths.push_back(tree.file(std::string("f").append(std::to_string(i)), files[i].first));
    }
    std::vector<SplitFile> input;
    for (std::size_t i = 0; i < files.size(); ++i) {
        input.push_back(SplitFile{&paths[i], files[i].second});
    }
    const std::vector<std::vector<std::size_t>> expected = {{0, 1, 5}, {2, 3}, {6, 7}};
    // Fixed small chunks, and chunks sized to the class (the whole file).
    for (const std::size_t chunk : {7u, 64u, 100u, 4096u}) {
        ContentSplitter splitter(chunk, chunk == 4096u ? 1u << 20 : chunk);
        std::vector<std::vector<std::size_t>> members;
        for (const ContentClass& content : splitter.split(input)) {
            auto& indexes = members.emplace_back();
            for (const ClassMember& member : content.members) {
                indexes.push_back(member.index);
            }
        }
        EXPECT_EQ(members, expected) << "chunk " << chunk;
    }
}

}  // namespace
}  // namespace vantorel
