/*
 * Holds the fixed table of palettes and the colour mixing behind their lighter and darker shades.
 * The table is built on first use and lives until the program ends, so references from all and
 * byId stay valid. Both accentLight and darken go through lerpColor, with white or black as the
 * target.
 */
#include "ui/app_palette.h"

#include <cmath>

namespace {

// The Arabic name comes as a QString because Latin-1 cannot hold it.
AppPalette make(const char* id, const QString& nameAr, const char* nameEn, QRgb accent, QRgb deep,
                QRgb accentDeep) {
    return {QString::fromLatin1(id),     nameAr,
            QString::fromLatin1(nameEn), QColor::fromRgba(accent),
            QColor::fromRgba(deep),      QColor::fromRgba(accentDeep)};
}

} // namespace

// At factor 0.45 towards white, a channel of 217 becomes 217 + 38 × 0.45 = 234.1, rounded to 234.
QColor lerpColor(const QColor& from, const QColor& to, double factor) {
    auto channel = [factor](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * factor));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), from.alpha());
}

QColor darken(const QColor& color, double amount) {
    return lerpColor(color, Qt::black, amount);
}

QColor AppPalette::accentLight() const {
    return lerpColor(accent, Qt::white, 0.45);
}

const QList<AppPalette>& AppPalette::all() {
    // Gold must stay first, since byId falls back on the first entry.
    static const QList<AppPalette> palettes{
        make("gold", QStringLiteral("ذهبي"), "Gold", 0xFFD9A93E, 0xFF0E2632, 0xFF8C6417),
        make("blue", QStringLiteral("أزرق"), "Ocean Blue", 0xFF4FA3FF, 0xFF0B1A33, 0xFF1E4F9C),
        make("ruby", QStringLiteral("ياقوتي"), "Ruby", 0xFFFF4D5E, 0xFF1E0B12, 0xFF8E1B2C),
        make("emerald", QStringLiteral("زمردي"), "Emerald", 0xFF2FD39A, 0xFF07201A, 0xFF0F7A55),
        make("purple", QStringLiteral("بنفسجي"), "Purple", 0xFFB57BFF, 0xFF150B26, 0xFF5B2A9E),
        make("silver", QStringLiteral("فضي"), "Silver", 0xFFDADFE6, 0xFF1A1D22, 0xFF5A616B),
    };
    return palettes;
}

const AppPalette& AppPalette::byId(const QString& id) {
    for (const AppPalette& palette : all()) {
        if (palette.id == id)
            return palette;
    }
    return all().first();
}
