#pragma once
// The product's palette `colors`: every window takes its colours from here,
// by name, so a misspelt colour does not compile.

#include <QColor>
#include <QString>
#include <array>
#include <cstddef>
#include <string_view>

namespace vantorel {

// The palette's colours. A new one goes here and into `Palette::kEntries`,
// at the same place.
enum class Colour {
    bg,
    bg_light,
    bg_card,
    text,
    text_muted,
    primary,
    primary_dark,
    success,
    warning,
    danger,
    info,
    border,
    accent,
};

struct PaletteEntry {
    Colour name;
    std::string_view key;     // the name as the theme's style sheet writes it
    std::string_view colour;  // "#RRGGBB"
};

class Palette {
public:
    static constexpr std::array<PaletteEntry, 13> kEntries = {{
        {Colour::bg, "bg", "#0A0E1A"},
        {Colour::bg_light, "bg_light", "#151B2E"},
        {Colour::bg_card, "bg_card", "#1A2035"},
        {Colour::text, "text", "#F8FAFC"},
        {Colour::text_muted, "text_muted", "#94A3B8"},
        {Colour::primary, "primary", "#6366F1"},
        {Colour::primary_dark, "primary_dark", "#4F46E5"},
        {Colour::success, "success", "#10B981"},
        {Colour::warning, "warning", "#F59E0B"},
        {Colour::danger, "danger", "#EF4444"},
        {Colour::info, "info", "#0EA5E9"},
        {Colour::border, "border", "#2D3748"},
        {Colour::accent, "accent", "#8B5CF6"},
    }};

    static constexpr const PaletteEntry& entry(Colour name) {
        return kEntries[static_cast<std::size_t>(name)];
    }

    // The colour text of `name` ("#RRGGBB").
    QString operator[](Colour name) const;
    QColor color(Colour name) const { return QColor((*this)[name]); }
};

// Each colour has its entry, at its own place, so `entry` needs no search.
static_assert(
    [] {
        for (std::size_t i = 0; i < Palette::kEntries.size(); ++i) {
            if (Palette::kEntries[i].name != static_cast<Colour>(i)) {
                return false;
            }
        }
        return true;
    }(),
    "Palette::kEntries lists every Colour in the enum's order");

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
