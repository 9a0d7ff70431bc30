/*
 * Builds and recognises the program's hidden names beside a user's file. temporary_name writes the
 * temporary pattern, and parse_temporary reads it back into the kept name and the process. The
 * public lookups differ only in what they demand of that kept name. Both directions cut the user's
 * name through kept_part, so a name longer than 100 bytes still matches its own temporaries.
 * own_name_of also accepts the set-aside form ".vantorel-{8 hex}-{name}".
 */
#include "platform/hidden_names.h"

#include <string>
#include <string_view>

namespace vantorel {
namespace {

constexpr std::size_t kNameKeptBytes = 100;
constexpr std::string_view kSetAsidePrefix = ".vantorel-";
constexpr std::string_view kTemporarySuffix = ".vantorel-tmp";
constexpr std::size_t kTagDigits = 8;

NativeString ascii(std::string_view text) {
    return NativeString(text.begin(), text.end());
}

// Always writes eight lower-case digits, most significant first and zero-padded: 0x1f gives
// "0000001f", the fixed width that parse_temporary counts back from.
void append_hex(NativeString& text, std::uint32_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4) {
        text.push_back(static_cast<NativeChar>(kHex[(value >> shift) & 0xF]));
    }
}

bool is_hex(NativeView text) {
    for (const NativeChar c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The UTF-8 length of the character starting at `text[i]`, and how many
// units of `text` it takes.
std::pair<std::size_t, std::size_t> character_at(NativeView text, std::size_t i) {
    // UTF-8 counts the lead unit and its continuation units (10xxxxxx). UTF-16 counts a high
    // surrogate with a unit after it as 4 bytes in 2 units, and any other unit as 1 to 3 bytes by
    // its value.
    if constexpr (sizeof(NativeChar) == 1) {
        std::size_t units = 1;
        while (i + units < text.size() &&
               (static_cast<unsigned char>(text[i + units]) & 0xC0) == 0x80) {
            ++units;
        }
        return {units, units};
    } else {
        const auto c = static_cast<std::uint32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            return {4, 2};
        }
        return {c < 0x80 ? 1u : c < 0x800 ? 2u : 3u, 1};
    }
}

// The start of `name` that a temporary name keeps: whole characters, at
// most kNameKeptBytes of UTF-8 (a file system served from Linux counts
// bytes, whatever the system asking).
NativeView kept_part(NativeView name) {
    std::size_t bytes = 0;
    std::size_t end = 0;
    while (end < name.size()) {
        const auto [length, units] = character_at(name, end);
        // Stops before the character that would pass the limit: 99 ASCII bytes followed by a
        // 2-byte character keep 99 bytes, never half a character.
        if (bytes + length > kNameKeptBytes) {
            break;
        }
        bytes += length;
        end += units;
    }
    return name.substr(0, end);
}

std::optional<std::uint64_t> decimal(NativeView digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const NativeChar digit : digits) {
        // Refusing once value passes UINT64_MAX / 10 - 9 keeps value * 10 + 9 from wrapping; any
        // non-digit also gives nothing.
        if (digit < NativeChar('0') || digit > NativeChar('9') || value > UINT64_MAX / 10 - 9) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(digit - NativeChar('0'));
    }
    return value;
}

// ".{kept name}.{process}-{tag}.vantorel-tmp": the kept name and the process.
std::optional<std::pair<NativeView, std::uint64_t>> parse_temporary(NativeView entry) {
    const NativeString suffix = ascii(kTemporarySuffix);
    // The shortest accepted entry holds the dot, the suffix, the tag, and a dot, a digit and a
    // dash, so the slicing below stays in range; the kept name may be empty.
    if (entry.size() < 1 + suffix.size() + kTagDigits + 3 || entry.front() != NativeChar('.') ||
        !entry.ends_with(suffix)) {
        return std::nullopt;
    }
    NativeView rest = entry.substr(1, entry.size() - 1 - suffix.size());
    const NativeView tag = rest.substr(rest.size() - kTagDigits);
    rest.remove_suffix(kTagDigits);
    if (!is_hex(tag) || rest.back() != NativeChar('-')) {
        return std::nullopt;
    }
    rest.remove_suffix(1);
    // Takes the last dot, since the kept name may hold dots: "a.b.42" gives the name "a.b" and the
    // process 42.
    const std::size_t dot = rest.rfind(NativeChar('.'));
    if (dot == NativeView::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> process = decimal(rest.substr(dot + 1));
    if (!process) {
        return std::nullopt;
    }
    return std::pair{rest.substr(0, dot), *process};
}

}  // namespace

NativeString temporary_name(NativeView name, std::uint64_t process, std::uint32_t tag) {
    NativeString temporary = ascii(".");
    temporary.append(kept_part(name));
    temporary += ascii("." + std::to_string(process) + "-");
    append_hex(temporary, tag);
    temporary += ascii(kTemporarySuffix);
    return temporary;
}

std::optional<std::uint64_t> temporary_name_process(NativeView entry, NativeView name) {
    const auto parsed = parse_temporary(entry);
    // Compares against the cut name, so two names sharing their first 100 bytes match each other's
    // temporaries.
    if (!parsed || parsed->first != kept_part(name)) {
        return std::nullopt;
    }
    return parsed->second;
}

std::optional<std::uint64_t> temporary_name_owner(NativeView entry) {
    const auto parsed = parse_temporary(entry);
    if (!parsed || parsed->first.empty()) {
        return std::nullopt;
    }
    return parsed->second;
}

OwnName own_name_of(NativeView entry) {
    if (entry.empty() || entry.front() != NativeChar('.')) {
        return {};  // the common case, decided at the first character
    }
    // Tried first, so an entry that fits both forms counts as temporary.
    if (const auto temporary = parse_temporary(entry)) {
        return {OwnName::Kind::temporary, temporary->second, {}};
    }
    const NativeString prefix = ascii(kSetAsidePrefix);
    // Prefix, eight hex digits and a dash put the original name at 19, and the size test requires
    // it to be non-empty.
    const std::size_t name_at = prefix.size() + kTagDigits + 1;
    if (entry.size() > name_at && entry.starts_with(prefix) &&
        is_hex(entry.substr(prefix.size(), kTagDigits)) && entry[name_at - 1] == NativeChar('-')) {
        return {OwnName::Kind::set_aside, 0, NativeString(entry.substr(name_at))};
    }
    return {};
}

}  // namespace vantorel
