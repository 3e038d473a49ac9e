/*
 * Loads the viewer's settings from the key-value store and writes every change back to it. load()
 * fills the members, replaces unknown words for the settings that have a fixed list, and keeps the
 * store pointer. After that each setter assigns its member, passes the value to _write() and emits
 * its own signal followed by changed(). The word lists are applied in load() alone, so setters
 * take a value as given. Before load() has run, setters work in memory only.
 */
#include "services/settings/settings.h"

#include "services/settings/preferences.h"

#include <QVariantMap>

const QStringList Settings::sortSections{"movie", "series"};

namespace {

const QStringList kEngines{"exo", "exo2", "mpv", "external"};

// The match is exact and case-sensitive: for the engines "mpv" passes, while "MPV" gives
// `otherwise`.
QString oneOf(const QString& value, const QStringList& allowed, const QString& otherwise) {
    return allowed.contains(value) ? value : otherwise;
}

} // namespace

Settings::Settings(QObject* parent) : QObject(parent) {}

void Settings::load(Preferences* store) {
    _store = store;
    // A key that is present but empty gives empty text, not the fallback; only a missing key does.
    auto text = [store](const QString& key, const QString& fallback) {
        return store->contains(key) ? store->value(key).toString() : fallback;
    };
    _paletteId = text("palette", _paletteId);
    _language = text("language", _language);
    _appearance = oneOf(text("appearance", _appearance), {"light", "dark", "system"}, "light");
    _liveFormat = text("liveFormat", _liveFormat);
    _engine = oneOf(text("engine3", "exo"), kEngines, "exo");
    // Needs _engine from the line above: with "mpv" stored there, a missing or unknown engineVod
    // also becomes "mpv".
    _engineVod = oneOf(text("engineVod", _engine), kEngines, _engine);
    _externalApp = text("externalApp", _externalApp);
    QString decoder;
    if (store->contains("decoder")) {
        decoder = store->value("decoder").toString();
    } else {
        const QVariant hw = store->value("hwDecoding");
        // Used only while no "decoder" key exists. The text "false" selects "software"; a missing
        // key, "true" or even "0" selects "compat".
        const bool exactlyFalse = hw.isValid() && hw.toString() == QLatin1String("false");
        decoder = exactlyFalse ? "software" : "compat";
    }
    _decoder = oneOf(decoder, {"compat", "software"}, "compat");
    if (store->contains("subtitleScale")) {
        bool ok = false;
        const double scale = store->value("subtitleScale").toDouble(&ok);
        // Text that is not a number, such as "big", resets the scale to 1.0; a missing key leaves
        // the member alone.
        _subtitleScale = ok ? scale : 1.0;
    }
    _frameRate = text("frameRate", _frameRate);
    if (store->contains("autoNext")) {
        // Compared as text because an INI file gives a saved bool back as a string; anything but
        // "false" and "0" turns it on.
        const QString on = store->value("autoNext").toString();
        _autoNext = on != QLatin1String("false") && on != QLatin1String("0");
    }
    _audioLang = oneOf(text("audioLang", ""), {"", "ar", "en"}, "");
    _subLang = oneOf(text("subLang", ""), {"", "ar", "en", "off"}, "");
    // Second step for the raw text read above: "50" stays, "24" becomes "off".
    _frameRate = oneOf(_frameRate, {"off", "auto", "50", "60"}, "off");
    for (const QString& section : sortSections)
        _sort[section] = text("sort_" + section, _sort.value(section));
}

QVariantMap Settings::sortMap() const {
    QVariantMap map;
    for (auto it = _sort.cbegin(); it != _sort.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void Settings::_write(const QString& key, const QVariant& value) {
    // _store is null until load() has run; the change is then kept in memory and not saved.
    if (_store)
        _store->setValue(key, value);
}

// There is no comparison with the old value, so setting the same text again writes and emits
// again. `key` must be the one load() reads, or the choice is lost at the next start.
#define OMBRIX_TEXT_SETTER(setter, member, key, signal)                                            \
    void Settings::setter(const QString& value) {                                                  \
        member = value;                                                                            \
        _write(key, value);                                                                        \
        emit signal();                                                                             \
        emit changed();                                                                            \
    }

OMBRIX_TEXT_SETTER(setPalette, _paletteId, "palette", paletteIdChanged)
OMBRIX_TEXT_SETTER(setLanguage, _language, "language", languageChanged)
OMBRIX_TEXT_SETTER(setAppearance, _appearance, "appearance", appearanceChanged)
OMBRIX_TEXT_SETTER(setLiveFormat, _liveFormat, "liveFormat", liveFormatChanged)
OMBRIX_TEXT_SETTER(setEngine, _engine, "engine3", engineChanged)
OMBRIX_TEXT_SETTER(setEngineVod, _engineVod, "engineVod", engineVodChanged)
OMBRIX_TEXT_SETTER(setExternalApp, _externalApp, "externalApp", externalAppChanged)
OMBRIX_TEXT_SETTER(setDecoder, _decoder, "decoder", decoderChanged)
OMBRIX_TEXT_SETTER(setFrameRate, _frameRate, "frameRate", frameRateChanged)
OMBRIX_TEXT_SETTER(setAudioLang, _audioLang, "audioLang", audioLangChanged)
OMBRIX_TEXT_SETTER(setSubLang, _subLang, "subLang", subLangChanged)

#undef OMBRIX_TEXT_SETTER

void Settings::setSubtitleScale(double scale) {
    _subtitleScale = scale;
    _write("subtitleScale", scale);
    emit subtitleScaleChanged();
    emit changed();
}

void Settings::setAutoNext(bool on) {
    _autoNext = on;
    _write("autoNext", on);
    emit autoNextChanged();
    emit changed();
}

void Settings::setSort(const QString& section, const QString& order) {
    // A section outside sortSections is stored too, but load() does not read it back.
    _sort[section] = order;
    _write("sort_" + section, order);
    emit sortChanged();
    emit changed();
}
