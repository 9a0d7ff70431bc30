// Display text of native names and Unicode lower-casing.

#include <gtest/gtest.h>

#include "platform/native_path.h"
#include "platform/text_case.h"

namespace vantorel {
namespace {

#ifdef _WIN32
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
