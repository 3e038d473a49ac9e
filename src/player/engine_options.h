#pragma once

#include <QString>

class Settings;

// What an engine is built with: the viewer's settings already resolved to mpv's terms.
struct EngineOptions {
    bool hardwareDecoding = true;
    QString audioLanguage;    // widened; empty: no preference
    QString subtitleLanguage; // widened; empty: mpv's own choice
    // The program renders through the video item ("libmpv"); tests run with "null".
    QString videoOutput = QStringLiteral("libmpv");
    QString audioOutput; // empty: mpv's default

    static EngineOptions fromSettings(const Settings& settings);
    static EngineOptions fromValues(const QString& decoder, const QString& audioLang,
                                    const QString& subLang, const QString& uiLanguage);
    // "ar" and "en" also match the three-letter codes and names that containers carry.
    static QString widenLanguage(const QString& code);
};
