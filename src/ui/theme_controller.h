#pragma once

#include "ui/app_palette.h"
#include "ui/theme_data.h"
#include "ui/xt.h"

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class Settings;
class SystemAppearance;

// The theme in force: both themes of the chosen palette and the one the appearance picks.
// Changes of palette, appearance or the desktop's darkness tell observers once.
class ThemeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppPalette palette READ palette NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList palettes READ palettes CONSTANT FINAL)
    Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
    Q_PROPERTY(ThemeData current READ current NOTIFY changed FINAL)
    Q_PROPERTY(ThemeData lightTheme READ lightTheme NOTIFY changed FINAL)
    Q_PROPERTY(ThemeData darkTheme READ darkTheme NOTIFY changed FINAL)
    Q_PROPERTY(Xt xt READ xt NOTIFY changed FINAL)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed FINAL)
    Q_PROPERTY(QColor accentLight READ accentLight NOTIFY changed FINAL)
    Q_PROPERTY(QColor bg READ bg NOTIFY changed FINAL)
    Q_PROPERTY(QColor card READ card NOTIFY changed FINAL)
    Q_PROPERTY(QColor chip READ chip NOTIFY changed FINAL)
    Q_PROPERTY(QColor fg READ fg NOTIFY changed FINAL)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed FINAL)
    Q_PROPERTY(QColor line READ line NOTIFY changed FINAL)
    Q_PROPERTY(QColor night READ night NOTIFY changed FINAL)
    Q_PROPERTY(QColor okGreen READ okGreen NOTIFY changed FINAL)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed FINAL)
    Q_PROPERTY(QColor error READ error NOTIFY changed FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT FINAL)

public:
    ThemeController(Settings* settings, SystemAppearance* system, QObject* parent = nullptr);

    // "dark" is dark, "system" follows the desktop, anything else is light.
    static bool isDark(const QString& appearance, bool systemDark);
    // The interface font: "Cairo" when installed, else Noto Sans with Noto Sans Arabic.
    static QStringList fontFamilies();
    static QFont uiFont();
    // The family named "Cairo" by the styles, or the installed Arabic font standing in for it.
    static QString fontFamily();

    AppPalette palette() const { return _palette; }
    QVariantList palettes() const;
    bool dark() const { return _dark; }
    const ThemeData& current() const { return _dark ? _darkTheme : _lightTheme; }
    ThemeData lightTheme() const { return _lightTheme; }
    ThemeData darkTheme() const { return _darkTheme; }
    Xt xt() const { return Xt::of(current()); }
    QColor accent() const { return xt().accent; }
    QColor accentLight() const { return xt().accentLight; }
    QColor bg() const { return current().bg; }
    QColor card() const { return current().card; }
    QColor chip() const { return current().chip; }
    QColor fg() const { return current().fg; }
    QColor muted() const { return current().muted; }
    QColor line() const { return current().line; }
    QColor night() const { return current().night; }
    QColor okGreen() const { return current().okGreen; }
    QColor shadow() const { return current().shadow; }
    QColor error() const { return current().error; }

    Q_INVOKABLE AppPalette paletteById(const QString& id) const { return AppPalette::byId(id); }

signals:
    void changed();

private:
    void _update();

    Settings* _settings;
    SystemAppearance* _system;
    AppPalette _palette;
    bool _dark = false;
    ThemeData _lightTheme;
    ThemeData _darkTheme;
};
