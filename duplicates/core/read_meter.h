#pragma once
// Told of the bytes a reader takes from files while it reads them, so that
// progress moves within a long file rather than only between files.

#include <cstdint>

namespace vantorel {

class ReadMeter {
public:
    virtual ~ReadMeter() = default;
    virtual void bytes_read(std::uint64_t bytes) = 0;
};

}  // namespace vantorel
