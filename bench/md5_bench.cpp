// md5_bench [RUNS]: the MD5 speed of one thread in MB/s, the median of RUNS
// (default 5). Built for Linux (OpenSSL) and Windows (CNG) alike, so the two
// can be compared in one command.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/md5_speed.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> speeds;
    for (int i = 0; i < runs; ++i) {
        speeds.push_back(vantorel::bench::md5_speed_one_core());
    }
    std::sort(speeds.begin(), speeds.end());
    std::printf("MD5, one thread: %.0f MB/s (median of %d; %.0f to %.0f)\n",
                speeds[speeds.size() / 2], runs, speeds.front(), speeds.back());
}
