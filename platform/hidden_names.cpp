#include "platform/hidden_names.h"

#include <string>

namespace vantorel {
namespace {

constexpr std::size_t kNameKept = 200;

NativeString ascii(std::string_view text) {
    return NativeString(text.begin(), text.end());
}

void append_hex(NativeString& text, std::uint32_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4) {
        text.push_back(static_cast<NativeChar>(kHex[(value >> shift) & 0xF]));
    }
}

}  // namespace

NativeString temporary_name(NativeView name, std::uint64_t process, std::uint32_t tag) {
    NativeString temporary = ascii(".");
    temporary.append(name.substr(0, kNameKept));
    temporary += ascii("." + std::to_string(process) + "-");
    append_hex(temporary, tag);
    temporary += ascii(".vantorel-tmp");
    return temporary;
}

std::optional<std::uint64_t> temporary_name_process(NativeView entry, NativeView name) {
    NativeString prefix = ascii(".");
    prefix.append(name.substr(0, kNameKept));
    prefix += ascii(".");
    const NativeString suffix = ascii(".vantorel-tmp");
    if (entry.size() <= prefix.size() + suffix.size() || !entry.starts_with(prefix) ||
        !entry.ends_with(suffix)) {
        return std::nullopt;
    }
    const NativeView middle =
        entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    const std::size_t dash = middle.find(NativeChar('-'));
    if (dash == 0 || dash == NativeView::npos || middle.size() - dash - 1 != 8) {
        return std::nullopt;
    }
    std::uint64_t process = 0;
    for (const NativeChar digit : middle.substr(0, dash)) {
        if (digit < NativeChar('0') || digit > NativeChar('9') || process > UINT64_MAX / 10 - 9) {
            return std::nullopt;
        }
        process = process * 10 + static_cast<std::uint64_t>(digit - NativeChar('0'));
    }
    return process;
}

std::optional<std::uint64_t> temporary_name_owner(NativeView entry) {
    // Read from the end: ".{name}.{process}-{8 hex digits}.vantorel-tmp",
    // where the name may hold dots, dashes and digits of its own.
    const NativeString suffix = ascii(".vantorel-tmp");
    constexpr std::size_t kTag = 8;
    if (!entry.starts_with(NativeChar('.')) || !entry.ends_with(suffix)) {
        return std::nullopt;
    }
    NativeView rest = entry.substr(1, entry.size() - 1 - suffix.size());
    if (rest.size() < kTag + 1 || rest[rest.size() - kTag - 1] != NativeChar('-')) {
        return std::nullopt;
    }
    for (const NativeChar digit : rest.substr(rest.size() - kTag)) {
        const bool hex = (digit >= NativeChar('0') && digit <= NativeChar('9')) ||
                         (digit >= NativeChar('a') && digit <= NativeChar('f'));
        if (!hex) {
            return std::nullopt;
        }
    }
    rest.remove_suffix(kTag + 1);
    const std::size_t dot = rest.rfind(NativeChar('.'));
    if (dot == 0 || dot == NativeView::npos || dot + 1 == rest.size()) {
        return std::nullopt;  // no name, or no process
    }
    std::uint64_t process = 0;
    for (const NativeChar digit : rest.substr(dot + 1)) {
        if (digit < NativeChar('0') || digit > NativeChar('9') || process > UINT64_MAX / 10 - 9) {
            return std::nullopt;
        }
        process = process * 10 + static_cast<std::uint64_t>(digit - NativeChar('0'));
    }
    return process;
}

NativeString set_aside_name(NativeView name, std::uint32_t tag, std::size_t limit) {
    NativeString hidden = ascii(".vantorel-");
    append_hex(hidden, tag);
    hidden.push_back(NativeChar('-'));
    hidden.append(name.substr(0, limit > hidden.size() ? limit - hidden.size() : 0));
    return hidden;
}

}  // namespace vantorel
