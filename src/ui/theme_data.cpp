#include "ui/theme_data.h"

#include "ui/theme_colors.h"

ThemeData ThemeData::build(const AppPalette& palette, bool dark) {
    const ThemeColors& colors = ThemeColors::of(dark);
    const QColor accentLight = palette.accentLight();

    ThemeData theme;
    theme.dark = dark;
    theme.hasXt = true;
    theme.xt = Xt(palette, dark);
    theme.bg = colors.bg;
    theme.card = colors.card;
    theme.chip = colors.chip;
    theme.fg = colors.fg;
    theme.muted = colors.muted;
    theme.line = colors.line;
    theme.night = colors.night;
    theme.okGreen = colors.okGreen;
    theme.shadow = colors.shadow;
    theme.primary = dark ? accentLight : colors.night;
    theme.onPrimary = dark ? colors.night : accentLight;
    theme.secondary = palette.accent;
    theme.surface = colors.card;
    theme.onSurface = colors.fg;
    theme.focus = palette.accent;
    theme.focus.setAlphaF(0.25f);
    theme.error = QColor::fromRgba(dark ? 0xFFFFB4AB : 0xFFBA1A1A);
    theme.snackBackground = colors.night;
    theme.snackText = accentLight;
    theme.switchThumb = Qt::white;
    theme.switchTrackOn = colors.okGreen;
    theme.switchTrackOff = colors.line;
    return theme;
}
