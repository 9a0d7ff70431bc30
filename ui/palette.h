#pragma once
// The product's palette `colors`: every window takes its colours from here.

#include <QColor>
#include <QString>
#include <array>
#include <string_view>

namespace vantorel {

struct PaletteEntry {
    std::string_view key;
    std::string_view colour;
};

class Palette {
public:
    static constexpr std::array<PaletteEntry, 13> kEntries = {{
        {"bg", "#0A0E1A"},
        {"bg_light", "#151B2E"},
        {"bg_card", "#1A2035"},
        {"text", "#F8FAFC"},
        {"text_muted", "#94A3B8"},
        {"primary", "#6366F1"},
        {"primary_dark", "#4F46E5"},
        {"success", "#10B981"},
        {"warning", "#F59E0B"},
        {"danger", "#EF4444"},
        {"info", "#0EA5E9"},
        {"border", "#2D3748"},
        {"accent", "#8B5CF6"},
    }};

    // The colour text of `key` ("#RRGGBB"); an unknown key is a programming
    // error and yields magenta so it shows at once.
    QString operator[](std::string_view key) const;
    QColor color(std::string_view key) const { return QColor((*this)[key]); }
};

// Colours outside the palette.
namespace fixed_colours {
inline constexpr const char* kWhite = "white";
inline constexpr const char* kGreenPressed = "#16A34A";
inline constexpr const char* kDuplicatePressed = "#D97706";
inline constexpr const char* kEmptyFolderPressed = "#7C3AED";
inline constexpr const char* kCleanupPressed = "#0284C7";
inline constexpr const char* kRedPressed = "#DC2626";
}  // namespace fixed_colours

}  // namespace vantorel
