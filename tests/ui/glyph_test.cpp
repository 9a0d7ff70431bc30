// Every character of the interface's texts has a glyph in the fonts the
// application draws them with, so a missing font fails here instead of
// showing an empty box. The texts are gathered from the sources' string
// literals, wherever they are written: the views, the engines' texts, the
// platform's error texts.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/support/source_literals.h"
#include "ui/looks.h"

namespace vantorel::testing {
namespace {

namespace fs = std::filesystem;

// Where the programs' texts are written; tests, benchmarks and the command
// line's own texts are left out.
constexpr const char* kSourceFolders[] = {"app",   "ui",     "catalogue", "duplicates", "analyses",
                                          "batch", "report", "cleanup",   "space",      "platform"};

std::string file_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Characters that draw nothing themselves: controls and the joiners and
// variation selectors that only shape their neighbours (and the byte-order
// mark of the reports).
bool draws_nothing(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x206F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

// Each character of the sources' string literals, with the first file that
// uses it.
std::map<char32_t, std::string> interface_characters() {
    std::map<char32_t, std::string> characters;
    const fs::path root = VANTOREL_SOURCE_DIR;
    for (const char* folder : kSourceFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") {
                continue;
            }
            for (const std::string& literal : string_literals(file_text(entry.path()))) {
                for (char32_t c : QString::fromUtf8(literal).toUcs4()) {
                    if (!draws_nothing(c)) {
                        characters.emplace(c, fs::relative(entry.path(), root).string());
                    }
                }
            }
        }
    }
    return characters;
}

TEST(Glyphs, TheSourcesYieldTheInterfacesTexts) {
    const std::map<char32_t, std::string> characters = interface_characters();
    // A few from different places, as a check on the gathering itself.
    for (char32_t c : {U'⧉', U'⎘', U'扫', U'✓', U'🗑', U'█'}) {
        EXPECT_TRUE(characters.contains(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_GT(characters.size(), 300u);
}

// A font built into the program, read from the program's resources.
QRawFont embedded_font(const QString& resource) {
    QFile file(resource);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << resource.toStdString();
    QRawFont font(file.readAll(), 10);
    EXPECT_TRUE(font.isValid()) << resource.toStdString();
    return font;
}

struct CodeRange {
    char32_t first, last;
};

// The ranges the fonts every Windows machine has are known to draw, from
// ui/fonts/windows_font_ranges.txt (which the symbol font is made with).
std::vector<CodeRange> windows_font_ranges() {
    std::istringstream lines(
        file_text(fs::path(VANTOREL_SOURCE_DIR) / "ui/fonts/windows_font_ranges.txt"));
    const std::regex range("([0-9A-F]{4,6})(?:-([0-9A-F]{4,6}))?");
    std::vector<CodeRange> ranges;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        for (std::string word; words >> word;) {
            if (std::smatch match; std::regex_match(word, match, range)) {
                const auto first = static_cast<char32_t>(std::stoul(match[1], nullptr, 16));
                const auto last = match[2].matched
                                      ? static_cast<char32_t>(std::stoul(match[2], nullptr, 16))
                                      : first;
                ranges.push_back({first, last});
            }
        }
    }
    return ranges;
}

// Whatever fonts the machine has, every character is drawn: by Inter (both
// faces) or Vantorel Symbols, which the program brings, or it lies where
// Microsoft YaHei or Segoe UI Emoji draw on every Windows machine.
TEST(Glyphs, EveryCharacterHasAFontTheProgramBringsOrWindowsHas) {
    const QRawFont regular = embedded_font(QStringLiteral(":/fonts/Inter-Regular.otf"));
    const QRawFont bold = embedded_font(QStringLiteral(":/fonts/Inter-Bold.otf"));
    const QRawFont symbols = embedded_font(QStringLiteral(":/fonts/VantorelSymbols.ttf"));
    EXPECT_EQ(symbols.familyName(), "Vantorel Symbols");
    const std::vector<CodeRange> windows = windows_font_ranges();
    ASSERT_GT(windows.size(), 10u);
    std::ostringstream missing;
    for (const auto& [c, file] : interface_characters()) {
        const bool drawn =
            (regular.supportsCharacter(c) && bold.supportsCharacter(c)) ||
            symbols.supportsCharacter(c) ||
            std::ranges::any_of(windows, [c](CodeRange r) { return r.first <= c && c <= r.last; });
        if (!drawn) {
            missing << " U+" << std::hex << std::uppercase << static_cast<unsigned>(c) << " "
                    << QString::fromUcs4(&c, 1).toStdString() << " (" << file << ")";
        }
    }
    EXPECT_EQ(missing.str(), "");
    // The symbols named for it are there, and the font holds little else.
    for (char32_t c : {U'⟳', U'⧉', U'☰', U'✎', U'⎘', U'✕', U'⤓'}) {
        EXPECT_TRUE(symbols.supportsCharacter(c)) << static_cast<unsigned>(c);
    }
    EXPECT_FALSE(symbols.supportsCharacter(U'A'));
}

// Not on Windows: there the offscreen platform the tests run on finds no
// fallback font for a character its first font lacks (some, once other
// windows have drawn), unlike the windows platform users get, which the
// smoke run of the Windows app looks at.
#ifndef _WIN32
// Whether `font`, with the fallbacks the toolkit picks for it, draws `c`:
// the character is laid out as on screen and every glyph must be a real one.
bool draws(const QFont& font, char32_t c) {
    const QString text = QString::fromUcs4(&c, 1);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty()) {
        return false;
    }
    for (const QGlyphRun& run : runs) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) {
                return false;
            }
        }
    }
    return true;
}

TEST(Glyphs, EveryCharacterOfTheInterfaceHasAGlyph) {
    const std::map<char32_t, std::string> characters = interface_characters();
    for (const QFont& font : {app_font(10), app_font(10, true)}) {
        std::ostringstream missing;
        for (const auto& [c, file] : characters) {
            if (!draws(font, c)) {
                missing << " U+" << std::hex << std::uppercase << static_cast<unsigned>(c) << " "
                        << QString::fromUcs4(&c, 1).toStdString() << " (" << file << ")";
            }
        }
        EXPECT_EQ(missing.str(), "") << "no glyph in " << font.toString().toStdString();
    }
}
#endif

// Inter travels inside the program: the interface draws with its own
// regular and bold faces also where the system has no Inter (as on Windows,
// and in the Windows tests, whose font folder holds none).
TEST(Glyphs, TheInterfaceFontIsTheEmbeddedInter) {
    for (const auto& [bold, style] : {std::pair{false, "Regular"}, std::pair{true, "Bold"}}) {
        const QFontInfo used(app_font(10, bold));
        EXPECT_EQ(used.family(), "Inter");
        EXPECT_EQ(used.styleName(), style);
    }
}

}  // namespace
}  // namespace vantorel::testing
