/*
 * Works out a tile's colours, ring and shadow from its input flags on each read; nothing is
 * cached, so no getter has to run before another. The fill from background() is the centre: a
 * swatch's foreground(), the ring gap of other tiles and hasShadow() are all judged from it.
 */
#include "ui/focus_tile_look.h"

#include "ui/colour_contrast.h"
#include "ui/theme_colors.h"

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

QColor FocusTileLook::foreground() const {
    const ThemeColors& colors = ThemeColors::of(_dark);
    if (_swatch) {
        const QColor fill = background();
        // Picks whichever of black and white contrasts more with the swatch's own colour; a tie
        // goes to black.
        return ColourContrast::ratio(Qt::black, fill) >= ColourContrast::ratio(Qt::white, fill)
                   ? QColor(Qt::black)
                   : QColor(Qt::white);
    }
    if (!_selected && !_filled)
        return colors.fg;
    // Pairs with the selected fill in background(): near-black on the light accent when dark, the
    // light accent on near-black otherwise.
    return _dark ? colors.night : _accentLight;
}

QColor FocusTileLook::background() const {
    // Comes before the selection and the given colour, so a gradient wins over both.
    if (_hasGradient)
        return Qt::transparent;
    const ThemeColors& colors = ThemeColors::of(_dark);
    if ((_selected || _filled) && !_swatch)
        return _dark ? _accentLight : colors.night;
    const QColor given = _color.value<QColor>();
    return _color.isValid() && given.isValid() ? given : colors.card;
}

QColor FocusTileLook::borderColor() const {
    if (_focused)
        return _accent;
    if (_swatch && _selected)
        return ThemeColors::of(_dark).fg;
    return _outlined ? ThemeColors::of(_dark).line : QColor(Qt::transparent);
}

double FocusTileLook::borderWidth() const {
    if (_focused || (_swatch && _selected))
        return 3;
    return _outlined ? 1.4 : 0;
}

double FocusTileLook::ringGap() const {
    if (_swatch)
        return borderWidth() > 0 ? kRingGap : 0;
    const QColor fill = background();
    if (!_focused || fill.alpha() == 0)
        return 0;
    const double onTile = ColourContrast::ratio(_accent, fill);
    const double onPage = ColourContrast::ratio(_accent, ThemeColors::of(_dark).bg);
    // With a contrast of 2 on the tile and 5 on the page the ring moves out by 3; with 2 and 1.5
    // it stays on the edge, as the page would show it worse.
    return onTile < kRingContrast && onPage > onTile ? kRingGap : 0;
}

bool FocusTileLook::hasShadow() const {
    return !_flat && (_hasGradient || background().alpha() > 0);
}

double FocusTileLook::shadowBlur() const {
    return _focused ? 18 : 12;
}

QColor FocusTileLook::shadowColor() const {
    if (_focused)
        return withAlpha(_accent, 0.35);
    return ThemeColors::of(_dark).shadow;
}

QColor FocusTileLook::hoverColor() const {
    return withAlpha(ThemeColors::of(_dark).fg, 0.04);
}

QColor FocusTileLook::splashColor() const {
    return withAlpha(_accent, 0.15);
}
