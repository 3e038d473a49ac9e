#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

// How a focus tile is drawn for its state: colours, ring, shadow and pointer feedback.
// Inputs are the tile's parameters and the theme; every output follows at once.
class FocusTileLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark MEMBER _dark NOTIFY inputChanged FINAL)
    Q_PROPERTY(QColor accent MEMBER _accent NOTIFY inputChanged FINAL)
    Q_PROPERTY(QColor accentLight MEMBER _accentLight NOTIFY inputChanged FINAL)
    // The background colour; none (undefined) means the theme's card colour.
    Q_PROPERTY(QVariant color MEMBER _color NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool hasGradient MEMBER _hasGradient NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool selected MEMBER _selected NOTIFY inputChanged FINAL)
    // The main action of a screen (a filled button): the inverse surface of the appearance.
    Q_PROPERTY(bool filled MEMBER _filled NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool outlined MEMBER _outlined NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool flat MEMBER _flat NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool focused MEMBER _focused NOTIFY inputChanged FINAL)
    // A colour sample: its colour is its meaning, so the choice shows as a ring, not a fill.
    Q_PROPERTY(bool swatch MEMBER _swatch NOTIFY inputChanged FINAL)

    Q_PROPERTY(QColor foreground READ foreground NOTIFY inputChanged FINAL)
    Q_PROPERTY(QColor background READ background NOTIFY inputChanged FINAL)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY inputChanged FINAL)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY inputChanged FINAL)
    // Space between the tile and a ring drawn outside it; 0 draws the ring on the tile's edge.
    Q_PROPERTY(double ringGap READ ringGap NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool hasShadow READ hasShadow NOTIFY inputChanged FINAL)
    Q_PROPERTY(double shadowBlur READ shadowBlur NOTIFY inputChanged FINAL)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY inputChanged FINAL)
    Q_PROPERTY(QColor hoverColor READ hoverColor NOTIFY inputChanged FINAL)
    Q_PROPERTY(QColor splashColor READ splashColor NOTIFY inputChanged FINAL)

public:
    static constexpr double kShadowOffsetY = 3;
    static constexpr double kRingGap = 3;
    // A focus ring that contrasts less with the tile than this moves outside it, onto the page,
    // where the page shows it better.
    static constexpr double kRingContrast = 3;

    using QObject::QObject;

    QColor foreground() const;
    QColor background() const; // transparent when a gradient paints the tile
    QColor borderColor() const;
    double borderWidth() const;
    double ringGap() const;
    bool hasShadow() const;
    double shadowBlur() const;
    QColor shadowColor() const;
    QColor hoverColor() const;
    QColor splashColor() const;

signals:
    void inputChanged();

private:
    bool _dark = false;
    QColor _accent;
    QColor _accentLight;
    QVariant _color;
    bool _hasGradient = false;
    bool _selected = false;
    bool _filled = false;
    bool _outlined = false;
    bool _flat = false;
    bool _focused = false;
    bool _swatch = false;
};
