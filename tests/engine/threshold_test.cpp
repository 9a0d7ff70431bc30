// Reading the threshold typed by the user and writing it back in the status.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analyses/core/threshold.h"

namespace vantorel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Equal as doubles, telling -0.0 from 0.0; any NaN equals any NaN.
bool same_double(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

TEST(ParseThreshold, AcceptsNumbersOfAnyScriptAndTheNamedValues) {
    const struct {
        std::string_view text;
        double value;
    } cases[] = {
        {"100", 100},
        {"  100\t\n", 100},
        {"\u3000100\u3000", 100},    // ideographic space
        {"\u00A05\u2003\u202F", 5},  // no-break, em and narrow spaces
        {"１００", 100},             // full-width digits
        {"٣.٥", 3.5},                // Arabic-Indic
        {"१२", 12},                  // Devanagari
        {"𝟏𝟎", 10},                  // mathematical bold, four UTF-8 bytes each
        {"1٢3", 123},                // scripts mixed
        {"１e２", 100},              // digits of the exponent too
        {"+1.5", 1.5},
        {"-2", -2},
        {"-0", -0.0},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"2.5e-1", 0.25},
        {"007", 7},
        {"1_000", 1000},
        {"1_000.000_1", 1000.0001},
        {"1e1_0", 1e10},
        {"inf", kInf},
        {"INF", kInf},
        {"+Infinity", kInf},
        {"-iNfInItY", -kInf},
        {" nan ", kNaN},
        {"-NaN", kNaN},
        {"0.1", 0.1},
        {"5e-324", 5e-324},
        {"1e-310", 1e-310},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1.7976931348623159e308", kInf},  // rounds past the largest double
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0e99999999999999999999", 0.0},
        {"0.0001e99999999999999999999", kInf},
        {"1e-99999999999999999999", 0.0},
        // Correct rounding: 2^53 + 1 lies halfway and goes to even; a digit
        // far beyond the halfway point decides the other way.
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740993.000000000000000000001", 9007199254740994.0},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = parse_threshold(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_TRUE(same_double(*value, c.value)) << c.text << " gave " << *value;
    }
}

TEST(ParseThreshold, RejectsEverythingElse) {
    const std::string_view cases[] = {
        "",
        "   ",
        "\u3000",
        "abc",
        "100MB",
        "0x10",
        "0x1p3",
        "1 0",
        "1_",
        "_1",
        "1__0",
        "1_.5",
        "1._5",
        "1e",
        "e5",
        "1e_5",
        "1_e5",
        "1e5.5",
        ".",
        "+",
        "-",
        "+-1",
        "--1",
        "1,000",
        "１００．５",  // full-width full stop is not a decimal point
        "－１",        // nor is the full-width hyphen a sign
        "²",           // a superscript is a number but not a decimal digit
        "½",
        "Ⅴ",
        "一百",
        "infin",
        "infinityy",
        "nan(1)",
        "in f",
        "1\u200B",  // a zero-width space is not white space
        "\xFF"
        "1",  // not UTF-8
    };
    for (const std::string_view text : cases) {
        EXPECT_FALSE(parse_threshold(text).has_value()) << text;
    }
}

TEST(ThresholdText, ShortestDigitsPositionalOrScientific) {
    const struct {
        double value;
        std::string_view text;
    } cases[] = {
        {100, "100.0"},
        {0.5, "0.5"},
        {1000, "1000.0"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {1234.5678, "1234.5678"},
        {0.0001, "0.0001"},
        {0.00025, "0.00025"},
        {1e15, "1000000000000000.0"},
        {9007199254740993.0, "9007199254740992.0"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {1e20, "1e+20"},
        {1e100, "1e+100"},
        {1e-5, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-100, "-100.0"},
        {-2.5e-9, "-2.5e-09"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
        {-kNaN, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(threshold_text(c.value), c.text) << c.text;
        const auto read_back = parse_threshold(threshold_text(c.value));
        ASSERT_TRUE(read_back.has_value()) << c.text;
        EXPECT_TRUE(same_double(*read_back, c.value) || std::isnan(c.value)) << c.text;
    }
}

}  // namespace
}  // namespace vantorel
