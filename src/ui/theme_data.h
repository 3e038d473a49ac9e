#pragma once

#include "ui/app_palette.h"
#include "ui/xt.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// A complete theme for one palette and one appearance: the colour roles the controls read.
class ThemeData {
    Q_GADGET
    QML_VALUE_TYPE(themeData)
    Q_PROPERTY(bool dark MEMBER dark CONSTANT FINAL)
    Q_PROPERTY(Xt xt MEMBER xt CONSTANT FINAL)
    Q_PROPERTY(QColor bg MEMBER bg CONSTANT FINAL)
    Q_PROPERTY(QColor card MEMBER card CONSTANT FINAL)
    Q_PROPERTY(QColor chip MEMBER chip CONSTANT FINAL)
    Q_PROPERTY(QColor fg MEMBER fg CONSTANT FINAL)
    Q_PROPERTY(QColor muted MEMBER muted CONSTANT FINAL)
    Q_PROPERTY(QColor line MEMBER line CONSTANT FINAL)
    Q_PROPERTY(QColor night MEMBER night CONSTANT FINAL)
    Q_PROPERTY(QColor okGreen MEMBER okGreen CONSTANT FINAL)
    Q_PROPERTY(QColor shadow MEMBER shadow CONSTANT FINAL)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT FINAL)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT FINAL)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT FINAL)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT FINAL)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT FINAL)
    Q_PROPERTY(QColor focus MEMBER focus CONSTANT FINAL)
    Q_PROPERTY(QColor error MEMBER error CONSTANT FINAL)
    Q_PROPERTY(QColor snackBackground MEMBER snackBackground CONSTANT FINAL)
    Q_PROPERTY(QColor snackText MEMBER snackText CONSTANT FINAL)
    Q_PROPERTY(QColor switchThumb MEMBER switchThumb CONSTANT FINAL)
    Q_PROPERTY(QColor switchTrackOn MEMBER switchTrackOn CONSTANT FINAL)
    Q_PROPERTY(QColor switchTrackOff MEMBER switchTrackOff CONSTANT FINAL)
    Q_PROPERTY(QColor accentText MEMBER accentText CONSTANT FINAL)
    Q_PROPERTY(QColor accentLightText MEMBER accentLightText CONSTANT FINAL)
    Q_PROPERTY(QColor okPill MEMBER okPill CONSTANT FINAL)
    Q_PROPERTY(QColor okPillText MEMBER okPillText CONSTANT FINAL)
    Q_PROPERTY(QColor badPill MEMBER badPill CONSTANT FINAL)
    Q_PROPERTY(QColor badPillText MEMBER badPillText CONSTANT FINAL)
    Q_PROPERTY(QColor statTop MEMBER statTop CONSTANT FINAL)
    Q_PROPERTY(QColor statBottom MEMBER statBottom CONSTANT FINAL)
    Q_PROPERTY(QColor statLabel MEMBER statLabel CONSTANT FINAL)
    Q_PROPERTY(QColor statValue MEMBER statValue CONSTANT FINAL)
    Q_PROPERTY(QColor statWarning MEMBER statWarning CONSTANT FINAL)
    Q_PROPERTY(QColor pairCard MEMBER pairCard CONSTANT FINAL)
    Q_PROPERTY(QColor pairText MEMBER pairText CONSTANT FINAL)
    Q_PROPERTY(QColor pairMuted MEMBER pairMuted CONSTANT FINAL)
    Q_PROPERTY(QColor pairWait MEMBER pairWait CONSTANT FINAL)
    Q_PROPERTY(int radius MEMBER radius CONSTANT FINAL)

public:
    bool dark = false;
    bool hasXt = false; // a theme built elsewhere may carry no Xt; Xt::of covers that
    Xt xt;
    // The shared colours of the appearance.
    QColor bg, card, chip, fg, muted, line, night, okGreen, shadow;
    // Filled buttons draw primary with onPrimary; outlined buttons fg on card with a line border.
    QColor primary, onPrimary, secondary, surface, onSurface;
    QColor focus; // accent at 25 %: the focus overlay of stock controls
    QColor error; // form errors
    QColor snackBackground, snackText;
    QColor switchThumb, switchTrackOn, switchTrackOff;
    // Text in the accent and in accentLight, readable on the page, card and chip colours.
    QColor accentText, accentLightText;
    // The status pill: "Active" on green, any other status on red; opaque over the page.
    QColor okPill, okPillText, badPill, badPillText;
    // The statistic tile: a dark gradient from statTop to statBottom in both appearances.
    QColor statTop, statBottom, statLabel, statValue, statWarning;
    // The pair card is white in both appearances.
    QColor pairCard, pairText, pairMuted, pairWait;
    int radius = 16; // buttons, menus and text fields

    // The theme of palette in the light or, with dark, the dark appearance.
    static ThemeData build(const AppPalette& palette, bool dark = false);

    bool operator==(const ThemeData& other) const = default;
};

inline ThemeData buildTheme(const AppPalette& palette, bool dark = false) {
    return ThemeData::build(palette, dark);
}
