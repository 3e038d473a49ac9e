/*
 * Offers texts, counts, dates and durations to QML and holds the resolved language that text()
 * uses. A change of the setting reaches _update, which stores the new language before it signals,
 * so observers read the new texts.
 */
#include "l10n/translator.h"

#include "l10n/formatters.h"
#include "l10n/plural_forms.h"
#include "l10n/tr.h"
#include "services/settings/settings.h"

#include <cmath>

Translator::Translator(Settings* settings, QObject* parent)
    : QObject(parent), _settings(settings), _lang(Tr::resolveLanguage(settings->language())) {
    connect(settings, &Settings::languageChanged, this, &Translator::_update);
}

QString Translator::text(const QString& key) const {
    return Tr::text(_lang, key);
}

QString Translator::textIn(const QString& lang, const QString& key) const {
    return Tr::text(lang, key);
}

QString Translator::countIn(const QString& lang, const QString& word, double count) const {
    // Casting NaN or infinity to an integer is undefined in C++, so both count as 0.
    return countText(lang, word, std::isfinite(count) ? static_cast<qint64>(count) : 0);
}

QString Translator::formatDate(const QDateTime& time) const {
    return ::formatDate(time.date());
}

QString Translator::formatDuration(double milliseconds) const {
    return ::formatDuration(std::isfinite(milliseconds) ? static_cast<qint64>(milliseconds) : 0);
}

void Translator::_update() {
    const QString lang = Tr::resolveLanguage(_settings->language());
    // Different stored codes can resolve alike: going from "en" to "en_US" sends no signal.
    if (lang == _lang)
        return;
    _lang = lang;
    emit langChanged();
}
