// Display text of native names and Unicode lower-casing.

#include <gtest/gtest.h>

#include "catalogue/core/printable_text.h"
#include "platform/native_path.h"
#include "platform/text_case.h"

namespace vantorel {
namespace {

#ifdef _WIN32
// Each surrogate that is not paired becomes U+FFFD on its own, so a pair in the wrong order gives
// two replacements while a correct pair decodes to the emoji.
TEST(DisplayText, ReplacesOnlyUnpairedSurrogates) {
    const struct {
        std::wstring_view native;
        std::string_view shown;
    } cases[] = {
        {L"plain.txt", "plain.txt"},
        {L"照片\U0001F389.jpg", "照片🎉.jpg"},
        {L"bad\xD800.txt", "bad\uFFFD.txt"},  // a high surrogate alone
        {L"\xDC00(", "\uFFFD("},              // a low one alone
        {L"\xDE89\xD83C", "\uFFFD\uFFFD"},    // a pair in the wrong order
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display_text(c.native), c.shown) << c.shown;
    }
}
#else
// Native bytes are decoded as UTF-8. Here a lone bad byte gives one U+FFFD, a truncated lead gives
// one before the "(", and the encoded surrogate and the overlong slash give one per byte: three
// and two.
TEST(DisplayText, ReplacesOnlyUndecodableBytes) {
    const struct {
        std::string_view native, shown;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"照片🎉.jpg", "照片🎉.jpg"},
        {"bad\xFF.txt", "bad\uFFFD.txt"},
        {"\xC3(", "\uFFFD("},                    // truncated sequence
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xC0\xAF", "\uFFFD\uFFFD"},            // overlong slash
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display_text(c.native), c.shown) << c.native;
    }
}
#endif

TEST(PrintableText, EscapesOnlyWhatATerminalWouldActOn) {
    const struct {
        std::string_view text, shown;
    } cases[] = {
        {"照片🎉 C:\\Users\\x.txt", "照片🎉 C:\\Users\\x.txt"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {std::string_view("\0\x1b[2J\x1f", 6), "\\x00\\x1b[2J\\x1f"},
        {"\x7f~", "\\x7f~"},
        {"\u0080\u009f\u00a0", "\\u0080\\u009f\u00a0"},              // C1; NBSP is shown
        {"\u2029\u202a\u202e\u202f", "\u2029\\u202a\\u202e\u202f"},  // embeddings, overrides
        {"\u2065\u2066\u2069\u206a", "\u2065\\u2066\\u2069\u206a"},  // isolates
        {"\uFFFD", "\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable_text(c.text), c.shown) << c.text;
        std::string scratch;
        EXPECT_EQ(text_in_form(c.text, NameForm::printable, scratch), c.shown) << c.text;
        EXPECT_EQ(text_in_form(c.text, NameForm::exact, scratch), c.text) << c.text;
    }
}

// Full-width, accented and Greek capitals are lowered, and the final capital sigma becomes σ, not
// ς. A byte that is not UTF-8, such as \xFF, passes through untouched, and the letter after it is
// still lowered.
TEST(LowerUtf8, FollowsUnicode) {
    const struct {
        std::string_view text, lower;
    } cases[] = {
        {"ABC.JPG", "abc.jpg"}, {"ＡＢＣ", "ａｂｃ"}, {"École", "école"},
        {"ΣΑΣ", "σασ"},         {"照片", "照片"},     {"x\xFFY", "x\xFFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lower_utf8(c.text), c.lower) << c.text;
    }
}

}  // namespace
}  // namespace vantorel
