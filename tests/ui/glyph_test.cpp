// Every character of the interface's texts has a glyph in the fonts the
// application draws them with, so a missing font fails here instead of
// showing an empty box. The texts are gathered from the sources' string
// literals, wherever they are written: the views, the engines' texts, the
// platform's error texts.

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QTextLayout>
#include <filesystem>
#include <fstream>
#include <map>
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

TEST(Glyphs, TheSourcesYieldTheInterfacesTexts) {
    const std::map<char32_t, std::string> characters = interface_characters();
    // A few from different places, as a check on the gathering itself.
    for (char32_t c : {U'⧉', U'⎘', U'扫', U'✓', U'🗑', U'█'}) {
        EXPECT_TRUE(characters.contains(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_GT(characters.size(), 300u);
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

}  // namespace
}  // namespace vantorel::testing
