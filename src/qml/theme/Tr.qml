pragma Singleton
import QtQuick
import Ombrix

// Texts by key in the viewer's language. A binding that calls tr() reads lang, so it is
// evaluated again the moment the language changes.
QtObject {
    readonly property string lang: Translator.lang

    function tr(key) {
        return Translator.textIn(lang, key);
    }
    // "3 seasons": the count with its word ("seasons", "items", "days", "channels", "seconds") in the
    // language's plural form.
    function count(word, n) {
        return Translator.countIn(lang, word, n);
    }
    function formatDate(date) {
        return Translator.formatDate(date);
    }
    function formatDuration(milliseconds) {
        return Translator.formatDuration(milliseconds);
    }
}
