#pragma once
// Text for a Windows console. A console shows bytes in its own code page
// (936, 437, ...), so UTF-8 written to it as bytes comes out garbled; it is
// handed over as UTF-16 instead, through WriteConsoleW.
#ifdef _WIN32

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace vantorel::win {

// A stream buffer that takes UTF-8 and passes it on as UTF-16 text. A
// character split across two writes is held back until it is complete, so
// the sink never receives half of one; malformed bytes become U+FFFD.
class ConsoleTextBuffer : public std::streambuf {
public:
    // Shows text; false when it could not.
    using Sink = std::function<bool(std::wstring_view text)>;

    explicit ConsoleTextBuffer(Sink sink) : sink_(std::move(sink)) {}

    // Hands on everything still held, an unfinished character as U+FFFD.
    bool finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    static constexpr std::size_t kFlushAt = 4096;

    // Hands on every complete character gathered so far.
    bool pass_on();
    // Hands on the first `length` bytes gathered.
    bool pass_on(std::size_t length);

    std::string pending_;
    Sink sink_;
};

// A sink writing to the console behind `handle` with WriteConsoleW.
ConsoleTextBuffer::Sink console_sink(void* handle);

}  // namespace vantorel::win

#endif
