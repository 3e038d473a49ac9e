/*
 * Builds the settings screen's choices as variant maps, which QML reads as plain objects. group()
 * starts from defaults in which the id doubles as label key and property name, then the matching
 * branch adds the setter, the choices and, for some groups, a hint key. The helpers give each of
 * those choices the same three fields and leave either key or text empty, so a reader can tell
 * which one to display.
 */
#include "controllers/settings/settings_choices.h"

namespace {

QVariantMap keyed(const QString& value, const QString& key) {
    return {{"value", value}, {"key", key}, {"text", QString()}};
}
QVariantMap fixed(const QString& value, const QString& text) {
    return {{"value", value}, {"key", QString()}, {"text", text}};
}
// The value is appended to the prefix: "light" under "appearance_" gets the key
// "appearance_light". An empty value gets the bare prefix, such as "audioLang_", so that key needs
// a translation too.
QVariantList prefixed(const QString& prefix, const QStringList& values) {
    QVariantList out;
    for (const QString& v : values)
        out << keyed(v, prefix + v);
    return out;
}

} // namespace

QVariantMap SettingsChoices::group(const QString& id) const {
    QVariantMap g{{"id", id}, {"labelKey", id}, {"property", id}, {"hintKey", QString()}};
    QVariantList choices;
    if (id == "language") {
        // Each language named in itself, whatever the current one.
        choices = {fixed("ar", QStringLiteral("العربية")), fixed("en", QStringLiteral("English"))};
        g["setter"] = "setLanguage";
    } else if (id == "appearance") {
        choices = prefixed("appearance_", {"light", "dark", "system"});
        g["setter"] = "setAppearance";
    } else if (id == "liveFormat") {
        choices = {fixed("ts", "MPEG-TS (.ts)"), fixed("m3u8", "HLS (.m3u8)")};
        g["setter"] = "setLiveFormat";
    } else if (id == "decoder") {
        choices = prefixed("decoder_", {"compat", "software"});
        g["setter"] = "setDecoder";
        g["hintKey"] = "decoderHint";
    } else if (id == "audioLang") {
        choices = prefixed("audioLang_", {"", "ar", "en"});
        g["setter"] = "setAudioLang";
        g["hintKey"] = "audioLangHint";
    } else if (id == "subLang") {
        choices = prefixed("subLang_", {"", "ar", "en", "off"});
        g["setter"] = "setSubLang";
        g["hintKey"] = "subLangHint";
    } else {
        return {};
    }
    g["choices"] = choices;
    return g;
}

QVariantList SettingsChoices::subtitleScales() const {
    QVariantList out;
    const double scales[] = {0.75, 1.0, 1.3, 1.6};
    // The position makes the key, so 1.3 at index 2 gets "size_2", and reordering the scales would
    // change their labels. The bound has to match the length of the array.
    for (int i = 0; i < 4; ++i)
        out << QVariantMap{{"value", scales[i]}, {"key", QString("size_%1").arg(i)}};
    return out;
}
