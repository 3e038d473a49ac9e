#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class Settings;

// The translation tables for the screens: follows the language setting and tells its
// observers at once, so every text bound to it is looked up again in the new language.
class Translator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged FINAL)

public:
    explicit Translator(Settings* settings, QObject* parent = nullptr);

    // "ar" or "en": the stored language resolved against the two supported ones.
    QString lang() const { return _lang; }

    Q_INVOKABLE QString text(const QString& key) const;
    Q_INVOKABLE QString textIn(const QString& lang, const QString& key) const;
    // A count with its counted word in lang, in the word's plural form there.
    Q_INVOKABLE QString countIn(const QString& lang, const QString& word, double count) const;
    Q_INVOKABLE QString formatDate(const QDateTime& time) const;
    Q_INVOKABLE QString formatDuration(double milliseconds) const;

signals:
    void langChanged();

private:
    void _update();

    Settings* _settings;
    QString _lang;
};
