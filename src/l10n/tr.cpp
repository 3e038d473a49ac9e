/*
 * Looks up interface texts by key in hash tables built from the compiled-in arrays, and reduces
 * stored language codes to Arabic or English. Lookups see display and spoken rows merged into one
 * table per language, while keys() reads the display arrays alone. tr() takes its language from
 * the default QLocale on each call, so it keeps no language of its own.
 */
#include "l10n/tr.h"

#include "l10n/tr_tables.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace {

using Table = QHash<QString, QString>;

template <std::size_t N, std::size_t S>
Table index(const std::array<TrEntry, N>& rows, const std::array<TrEntry, S>& spoken) {
    Table table;
    table.reserve(N + S);
    for (const TrEntry& row : rows)
        table.insert(QString::fromUtf8(row.key), QString::fromUtf8(row.text));
    // Inserted last, so a key found in both arrays would keep its spoken text.
    for (const TrEntry& row : spoken)
        table.insert(QString::fromUtf8(row.key), QString::fromUtf8(row.text));
    return table;
}

// Built once on first use; every lookup after that is one hash probe.
const Table& arabic() {
    static const Table table = index(kArabicTable, kArabicSpokenTable);
    return table;
}

const Table& english() {
    static const Table table = index(kEnglishTable, kEnglishSpokenTable);
    return table;
}

template <std::size_t N> QStringList keysOf(const std::array<TrEntry, N>& rows) {
    QStringList keys;
    keys.reserve(N);
    for (const TrEntry& row : rows)
        keys.append(QString::fromUtf8(row.key));
    return keys;
}

} // namespace

QString Tr::lang() {
    return QLocale::languageToCode(QLocale().language());
}

QString Tr::resolveLanguage(const QString& code) {
    // Only the language part counts ("en_US", "en-GB", "EN.UTF-8" are English); QLocale is not
    // asked, since it reads an empty or unknown name as the system's language.
    const QString language =
        code.trimmed().section(QRegularExpression(QStringLiteral("[_.@-]")), 0, 0);
    // The part has to be exactly "en" apart from case: "en-GB" is cut to "en" and matches, while
    // "eng" or an empty code gives Arabic.
    return language.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0 ? QStringLiteral("en")
                                                                           : QStringLiteral("ar");
}

QLocale Tr::localeFor(const QString& code) {
    return resolveLanguage(code) == QLatin1String("en") ? QLocale(QLocale::English)
                                                        : QLocale(QLocale::Arabic);
}

QString Tr::tr(const QString& key) {
    return text(lang(), key);
}

QString Tr::text(const QString& lang, const QString& key) {
    // An exact comparison: "AR" or "ar_EG" would get the English table, so a stored code has to go
    // through resolveLanguage first.
    const Table& table = lang == QLatin1String("ar") ? arabic() : english();
    const auto it = table.constFind(key);
    return it == table.constEnd() ? key : it.value();
}

QStringList Tr::keys(const QString& lang) {
    return lang == QLatin1String("ar") ? keysOf(kArabicTable) : keysOf(kEnglishTable);
}
