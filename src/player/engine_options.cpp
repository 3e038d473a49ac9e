/*
 * Turns the viewer's decoder and language settings into the options an engine is built with.
 * fromSettings only reads the settings; the rules sit in fromValues, which works on plain strings.
 */
#include "player/engine_options.h"

#include "services/settings/settings.h"

EngineOptions EngineOptions::fromSettings(const Settings& settings) {
    return fromValues(settings.decoder(), settings.audioLang(), settings.subLang(),
                      settings.language());
}

EngineOptions EngineOptions::fromValues(const QString& decoder, const QString& audioLang,
                                        const QString& subLang, const QString& uiLanguage) {
    EngineOptions options;
    // Every value other than exactly "software" leaves hardware decoding on, an empty one
    // included.
    options.hardwareDecoding = decoder != QLatin1String("software");
    options.audioLanguage = widenLanguage(audioLang);
    // With no subtitle language set, the interface language stands in: "ar" there becomes
    // "ar,ara,arabic".
    if (subLang.isEmpty())
        options.subtitleLanguage = widenLanguage(uiLanguage);
    else if (subLang != QLatin1String("off"))
        options.subtitleLanguage = widenLanguage(subLang);
    return options;
}

QString EngineOptions::widenLanguage(const QString& code) {
    if (code == QLatin1String("ar"))
        return QStringLiteral("ar,ara,arabic");
    if (code == QLatin1String("en"))
        return QStringLiteral("en,eng,english");
    return code;
}
