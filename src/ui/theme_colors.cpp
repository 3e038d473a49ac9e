/*
 * Holds the two fixed colour sets and hands out a reference to the one asked for.
 */
#include "ui/theme_colors.h"

namespace {

// Keeps the top byte as alpha, which the translucent shadows need; QColor's constructor from a
// QRgb would ignore it.
QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

} // namespace

const ThemeColors& ThemeColors::of(bool dark) {
    // The values follow the order of the struct's fields, so both lists must change with it.
    static const ThemeColors darkSet{argb(0xFF111214), argb(0xFF1C1D21), argb(0xFF26272C),
                                     argb(0xFFF2EFE8), argb(0xFFA39C8B), argb(0xFF2E2F35),
                                     argb(0xFF1D1B16), argb(0xFF2BB38A), argb(0x8A000000)};
    static const ThemeColors lightSet{argb(0xFFF6F3EC), argb(0xFFFFFFFF), argb(0xFFF1EDE4),
                                      argb(0xFF1D1B16), argb(0xFF8B8473), argb(0xFFE9E3D6),
                                      argb(0xFF1D1B16), argb(0xFF2BB38A), argb(0x14000000)};
    return dark ? darkSet : lightSet;
}
