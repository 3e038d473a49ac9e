#include "l10n/tr.h"

#include "l10n/tr_tables.h"

#include <QHash>
#include <QLocale>

namespace {

using Table = QHash<QString, QString>;

template <std::size_t N> Table index(const std::array<TrEntry, N>& rows) {
    Table table;
    table.reserve(N);
    for (const TrEntry& row : rows)
        table.insert(QString::fromUtf8(row.key), QString::fromUtf8(row.text));
    return table;
}

// Built once on first use; every lookup after that is one hash probe.
const Table& arabic() {
    static const Table table = index(kArabicTable);
    return table;
}

const Table& english() {
    static const Table table = index(kEnglishTable);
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
    return QLocale(code).language() == QLocale::English ? QStringLiteral("en")
                                                        : QStringLiteral("ar");
}

QString Tr::tr(const QString& key) {
    return text(lang(), key);
}

QString Tr::text(const QString& lang, const QString& key) {
    const Table& table = lang == QLatin1String("ar") ? arabic() : english();
    const auto it = table.constFind(key);
    return it == table.constEnd() ? key : it.value();
}

QStringList Tr::keys(const QString& lang) {
    return lang == QLatin1String("ar") ? keysOf(kArabicTable) : keysOf(kEnglishTable);
}
