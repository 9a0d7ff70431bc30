#pragma once
// Where a command writes its results: standard output or a report file.
//
// A write can fail (a full disk, a device that refuses writes); the stream
// then drops everything after it. The output keeps the system's reason for
// the first failure, before later calls (such as the walk `empty` runs while
// it prints) can overwrite errno, so that the command can report it and exit
// with a failure status instead of losing its results silently.

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "catalogue/core/printable_text.h"

namespace vantorel::cli {

class CommandOutput {
public:
    // Writes through `target`; `failure` starts the message printed when a
    // write fails; names are written in `names`.
    CommandOutput(std::ostream& target, std::string failure, NameForm names);
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;

    std::ostream& stream() { return stream_; }
    NameForm names() const { return names_; }
    // A name or path in the output's name form.
    std::string name(std::string_view text) const;
    // Writes a name or path as a JSON string. Control characters below
    // U+0020 are always escaped; in the printable form DEL, C1 and bidi
    // controls are too, which leaves the decoded names the same.
    void write_json_string(std::string_view text);

    // Flushes. When anything written was lost prints "{failure}: {reason}"
    // on standard error and returns false.
    bool finish();

private:
    // Passes writes on to the target's buffer and notes errno when one fails.
    class ErrorKeepingBuffer final : public std::streambuf {
    public:
        explicit ErrorKeepingBuffer(std::streambuf* target) : target_(target) {}
        bool failed() const { return failed_; }
        int error() const { return error_; }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        void keep_error();
        std::streambuf* target_;
        bool failed_ = false;
        int error_ = 0;
    };

    ErrorKeepingBuffer buffer_;
    std::ostream stream_;
    std::string failure_;
    NameForm names_;
};

// Standard output in binary mode (reports keep their CR LF bytes), with
// names printable when it is a terminal and exact in a pipe or file.
CommandOutput standard_output();

// Prints "{failure}: {reason of error}" (or just `failure` when the system
// gave no reason) on standard error.
void print_failure(std::string_view failure, int error);

}  // namespace vantorel::cli
