/*
 * Keeps a light and a dark theme built from the chosen palette. Changes in the settings or the
 * desktop all lead to _update(), which compares, rebuilds and emits changed(); the colour getters
 * only read what it stored.
 */
#include "ui/theme_controller.h"

#include "services/settings/settings.h"
#include "ui/system_appearance.h"

#include <QFontDatabase>

ThemeController::ThemeController(Settings* settings, SystemAppearance* system, QObject* parent)
    : QObject(parent), _settings(settings), _system(system) {
    // Fills the themes before the constructor returns, so that the getters have colours without
    // waiting for a first signal.
    _update();
    connect(settings, &Settings::paletteIdChanged, this, &ThemeController::_update);
    connect(settings, &Settings::appearanceChanged, this, &ThemeController::_update);
    connect(system, &SystemAppearance::darkChanged, this, &ThemeController::_update);
}

bool ThemeController::isDark(const QString& appearance, bool systemDark) {
    if (appearance == QLatin1String("dark"))
        return true;
    if (appearance == QLatin1String("system"))
        return systemDark;
    return false;
}

QStringList ThemeController::fontFamilies() {
    // Channel names carry flags and emoji, which no text font draws.
    const QString emoji = QStringLiteral("Noto Color Emoji");
    // Families are tried in order. The emoji font comes last because it also has glyphs for
    // digits, which the text font should draw.
    if (QFontDatabase::hasFamily(QStringLiteral("Cairo")))
        return {QStringLiteral("Cairo"), emoji};
    return {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"), emoji};
}

QFont ThemeController::uiFont() {
    QFont font;
    font.setFamilies(fontFamilies());
    return font;
}

QString ThemeController::fontFamily() {
    return QFontDatabase::hasFamily(QStringLiteral("Cairo")) ? QStringLiteral("Cairo")
                                                             : QStringLiteral("Noto Sans Arabic");
}

QVariantList ThemeController::palettes() const {
    QVariantList list;
    for (const AppPalette& palette : AppPalette::all())
        list.append(QVariant::fromValue(palette));
    return list;
}

void ThemeController::_update() {
    const AppPalette& palette = AppPalette::byId(_settings->paletteId());
    const bool dark = isDark(_settings->appearance(), _system->dark());
    // Under a fixed "dark" setting a desktop change gives the same result and ends here without a
    // signal. The hasXt test makes sure that matching id and darkness alone don't skip the build
    // while the light theme lacks it.
    if (palette.id == _palette.id && dark == _dark && _lightTheme.hasXt)
        return;
    // Everything is stored before the signal, since observers read the getters while handling it.
    _palette = palette;
    _dark = dark;
    _lightTheme = buildTheme(palette);
    _darkTheme = buildTheme(palette, true);
    emit changed();
}
