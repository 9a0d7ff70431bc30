#pragma once
// The MD5 speed of one thread, for the benchmarks.

#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/md5.h"

namespace vantorel::bench {

// MB/s of one thread hashing an in-memory buffer of `mib` MiB in 128 KiB
// pieces, as the duplicate search feeds it.
inline double md5_speed_one_core(std::size_t mib = 256) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::byte> data(mib * 1024 * 1024, std::byte{0x5A});
    Md5 md5;
    const auto start = Clock::now();
    for (std::size_t at = 0; at < data.size(); at += 128 * 1024) {
        md5.update(std::span(data).subspan(at, 128 * 1024));
    }
    (void)md5.hex_digest();
    return static_cast<double>(data.size()) / 1e6 /
           std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace vantorel::bench
