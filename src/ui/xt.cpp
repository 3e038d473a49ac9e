/*
 * Takes a palette's two accents into a record and finds the record for a given theme.
 */
#include "ui/xt.h"

#include "ui/theme_data.h"

Xt::Xt(const AppPalette& palette, bool dark)
    : dark(dark), accent(palette.accent), accentLight(palette.accentLight()) {}

Xt Xt::of(const ThemeData& theme) {
    if (theme.hasXt)
        return theme.xt;
    return Xt(AppPalette::byId(QStringLiteral("gold")), theme.dark);
}
