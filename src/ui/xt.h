#pragma once

#include "ui/app_palette.h"

#include <QColor>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class ThemeData;

// The colour record every screen reads from the theme. Immutable.
class Xt {
    Q_GADGET
    QML_VALUE_TYPE(xt)
    Q_PROPERTY(bool dark MEMBER dark CONSTANT FINAL)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT FINAL)
    Q_PROPERTY(QColor accentLight MEMBER accentLight CONSTANT FINAL)

public:
    Xt() = default;
    Xt(const AppPalette& palette, bool dark);

    // The record carried by theme, or, for a theme without one, gold with theme's darkness.
    static Xt of(const ThemeData& theme);

    bool dark = false;
    QColor accent;
    QColor accentLight;

    bool operator==(const Xt& other) const = default;
};
