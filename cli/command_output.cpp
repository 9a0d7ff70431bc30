/*
 * Sends a command's writes through a buffer that forwards each one to the target and records errno
 * at the first failure. A command can then write freely and call finish once to learn whether
 * anything was lost. Names go out through text_in_form in the chosen form, and JSON strings escape
 * quotes, backslashes and controls. standard_output picks the printable form for a terminal and
 * the exact form otherwise.
 */
#include "cli/command_output.h"

#include <cerrno>

#include "cli/cli_io.h"
#include "platform/console.h"
#include "platform/system_error.h"

namespace vantorel::cli {

CommandOutput::CommandOutput(std::ostream& target, std::string failure, NameForm names)
    : buffer_(target.rdbuf()), stream_(&buffer_), failure_(std::move(failure)), names_(names) {}

std::string CommandOutput::name(std::string_view text) const {
    std::string scratch;
    return std::string(text_in_form(text, names_, scratch));
}

void CommandOutput::write_json_string(std::string_view text) {
    stream_ << '"';
    while (!text.empty()) {
        const char c = text.front();
        // leading_control gives the code and byte length of a control character at the front, so a
        // multibyte control is replaced whole by one escape.
        const auto control = leading_control(text);
        std::size_t length = 1;
        if (c == '"' || c == '\\') {
            stream_ << '\\' << c;
        } else if (control && (control->code < 0x20 || names_ == NameForm::printable)) {
            stream_ << unicode_escape(control->code);
            length = control->length;
        } else {
            // Other bytes, including the parts of UTF-8 characters, are copied one at a time
            // unchanged.
            stream_ << c;
        }
        text.remove_prefix(length);
    }
    stream_ << '"';
}

bool CommandOutput::finish() {
    stream_.flush();
    // Both are checked: the stream's state and the buffer's own flag, which keeps failures the
    // target reported even when the stream did not see them.
    if (stream_.good() && !buffer_.failed()) {
        return true;
    }
    print_failure(failure_, buffer_.error());
    return false;
}

CommandOutput::ErrorKeepingBuffer::int_type CommandOutput::ErrorKeepingBuffer::overflow(
    int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        // A flush-only call has nothing to write; not_eof reports it as success.
        return traits_type::not_eof(c);
    }
    // After the first failure every later write is refused, so nothing written after a lost write
    // can appear in the output.
    if (failed_ || traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)),
                                            traits_type::eof())) {
        keep_error();
        return traits_type::eof();
    }
    return c;
}

std::streamsize CommandOutput::ErrorKeepingBuffer::xsputn(const char* text, std::streamsize count) {
    if (failed_) {
        // A short count makes the ostream set badbit.
        return 0;
    }
    const std::streamsize written = target_->sputn(text, count);
    if (written != count) {
        keep_error();
    }
    return written;
}

int CommandOutput::ErrorKeepingBuffer::sync() {
    if (failed_ || target_->pubsync() != 0) {
        keep_error();
        return -1;
    }
    return 0;
}

void CommandOutput::ErrorKeepingBuffer::keep_error() {
    // Only the first errno is kept, since later calls may change errno.
    if (!failed_) {
        failed_ = true;
        error_ = errno;
    }
}

CommandOutput standard_output() {
    return CommandOutput(binary_stdout(), "写入标准输出失败",
                         stdout_is_terminal() ? NameForm::printable : NameForm::exact);
}

void print_failure(std::string_view failure, int error) {
    // Zero means the system gave no reason, so only the message is printed.
    if (error == 0) {
        print_error(failure);
    } else {
        print_error(std::string(failure) + ": " + system_error_text(error));
    }
}

}  // namespace vantorel::cli
