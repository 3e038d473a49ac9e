#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// The groups of choices the settings screen offers, in its order: for each the label key, the
// Settings property it shows and the setter it calls, its hint and its choices (a value with a
// translation key, or a fixed text that is never translated).
class SettingsChoices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT FINAL)
    Q_PROPERTY(QVariantList subtitleScales READ subtitleScales CONSTANT FINAL)

public:
    explicit SettingsChoices(QObject* parent = nullptr) : QObject(parent) {}

    static QString version() { return QStringLiteral(OMBRIX_VERSION); }
    // { id, labelKey, property, setter, hintKey, choices: [{ value, key, text }] }; empty for
    // an unknown group.
    Q_INVOKABLE QVariantMap group(const QString& id) const;
    // 0.75, 1.0, 1.3, 1.6 with their keys size_0 … size_3: [{ value, key }].
    QVariantList subtitleScales() const;
};
