#include "ui/app_fonts.h"

#include <QFontDatabase>

namespace vantorel {

bool add_embedded_fonts() {
    bool added = true;
    for (const QString& file :
         {QStringLiteral(":/fonts/Inter-Regular.otf"), QStringLiteral(":/fonts/Inter-Bold.otf"),
          QStringLiteral(":/fonts/VantorelSymbols.ttf")}) {
        added = QFontDatabase::addApplicationFont(file) != -1 && added;
    }
    return added;
}

QStringList interface_families() {
    // Windows's own fallback for Chinese depends on the language of the
    // user's system (an English one tries MS UI Gothic, a Japanese font, first), so
    // Microsoft YaHei is named. The symbols Inter lacks (⟳ ⧉ ☰ ⎘) are in
    // the embedded Vantorel Symbols; Segoe UI Symbol and Emoji draw the
    // pictographs.
    return {QStringLiteral("Inter"),
            QStringLiteral("Vantorel Symbols"),
            QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Microsoft YaHei"),
            QStringLiteral("Segoe UI Symbol"),
            QStringLiteral("Segoe UI Emoji"),
            QStringLiteral("sans-serif")};
}

QString style_sheet_families() {
    return QLatin1Char('"') + interface_families().join(QStringLiteral("\", \"")) +
           QLatin1Char('"');
}

}  // namespace vantorel
