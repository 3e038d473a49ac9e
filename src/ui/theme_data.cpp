#include "ui/theme_data.h"

#include "ui/colour_contrast.h"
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
    // Where a colour of the appearance does not read on its surfaces, it moves only as far as
    // the contrast needs; the palettes themselves stay.
    using ColourContrast::readable;
    const QList<QColor> surfaces{colors.bg, colors.card, colors.chip};
    theme.muted = readable(colors.muted, surfaces);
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

    theme.accentText = readable(palette.accent, surfaces);
    theme.accentLightText = readable(accentLight, surfaces);

    const auto pill = [&](QRgb tone) {
        QColor tint = QColor::fromRgba(tone);
        tint.setAlphaF(0.25f);
        return ColourContrast::over(tint, colors.bg);
    };
    theme.okPill = pill(0xFF2E8B57);
    theme.okPillText = readable(QColor::fromRgba(0xFF8FE3B0), {theme.okPill});
    theme.badPill = pill(0xFFD64545);
    theme.badPillText = readable(QColor::fromRgba(0xFFFF9C9C), {theme.badPill});

    // The tile's gradient is dark in both appearances, so its texts are those of the dark one;
    // the label and the warning are read against the dark appearance's tile, and the light page
    // darkens the bottom of the tile until they read there too.
    const ThemeColors& onDark = ThemeColors::of(true);
    QColor bottom = palette.accentDeep;
    bottom.setAlphaF(0.6f);
    const QColor darkBottom = ColourContrast::over(bottom, onDark.bg);
    theme.statValue = onDark.fg;
    theme.statLabel = readable(onDark.muted, {palette.deep, darkBottom});
    theme.statWarning = readable(QColor(0xFF, 0xA5, 0x00), {palette.deep, darkBottom});
    const QList<QColor> statTexts{theme.statValue, theme.statLabel, theme.statWarning};
    theme.statBottom =
        ColourContrast::darkenedBehind(ColourContrast::over(bottom, colors.bg), statTexts);
    theme.statTop = ColourContrast::darkenedBehind(palette.deep, statTexts);

    theme.pairCard = Qt::white;
    theme.pairText = QColor::fromRgba(0xFF1D1B16);
    theme.pairMuted = QColor::fromRgba(0xFF7A7265);
    theme.pairWait = readable(QColor::fromRgba(0xFF2E8B57), {theme.pairCard});
    return theme;
}
