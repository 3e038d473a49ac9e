#pragma once

#include <QColor>

// The fixed colours shared by every palette, one set per appearance.
struct ThemeColors {
    QColor bg;      // page background
    QColor card;    // cards, dialogs, menus, input fields, tiles
    QColor chip;    // choice tiles and link rows inside cards
    QColor fg;      // main text and icons
    QColor muted;   // secondary text, hints, section labels
    QColor line;    // borders and hairlines
    QColor night;   // the near-black inverse surface
    QColor okGreen; // an on state
    QColor shadow;  // shadow of raised surfaces

    static const ThemeColors& of(bool dark);
};
