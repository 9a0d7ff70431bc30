/*
 * Reads a file in binary mode through std::filesystem::path, so a wide or narrow NativeString
 * opens directly.
 */
#include "tests/support/run_program.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantorel::testing {

std::string read_whole_file(const NativeString& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vantorel::testing
