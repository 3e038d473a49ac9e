#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One of the six colour palettes of the interface. Immutable.
class AppPalette {
    Q_GADGET
    QML_VALUE_TYPE(appPalette)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString nameAr MEMBER nameAr CONSTANT FINAL)
    Q_PROPERTY(QString nameEn MEMBER nameEn CONSTANT FINAL)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT FINAL)
    Q_PROPERTY(QColor deep MEMBER deep CONSTANT FINAL)
    Q_PROPERTY(QColor accentDeep MEMBER accentDeep CONSTANT FINAL)
    Q_PROPERTY(QColor accentLight READ accentLight CONSTANT FINAL)

public:
    QString id;
    QString nameAr;
    QString nameEn;
    QColor accent;
    QColor deep;
    QColor accentDeep;

    // The readable light form of the accent: 45 % of the way to white.
    QColor accentLight() const;
    // The name to show: Arabic exactly when lang is "ar".
    Q_INVOKABLE QString name(const QString& lang) const { return lang == "ar" ? nameAr : nameEn; }

    // The six palettes, in the order of the settings screen's swatches.
    static const QList<AppPalette>& all();
    // The palette with that id; gold for an empty or unknown id.
    static const AppPalette& byId(const QString& id);

    bool operator==(const AppPalette& other) const { return id == other.id; }
};

// c + factor × (target − c) on each of r, g and b; alpha stays.
QColor lerpColor(const QColor& from, const QColor& to, double factor);
// The colour darkened towards black by amount (0.35 = 35 %).
QColor darken(const QColor& color, double amount);
