#pragma once

#include <QString>
#include <QStringList>

// The interface texts, looked up by key in the Arabic or English table.
class Tr {
public:
    // The language code of the application's current default locale ("ar" or "en" in practice).
    static QString lang();
    // The language a stored code stands for: "en" for English, Arabic for everything else.
    static QString resolveLanguage(const QString& code);

    // The text of key in the current language; the key itself when the table lacks it.
    static QString tr(const QString& key);
    // The text of key in lang: the Arabic table for "ar", the English table for anything else.
    // There is no fallback from one table to the other.
    static QString text(const QString& lang, const QString& key);
    // The keys of lang's table, in table order.
    static QStringList keys(const QString& lang);
};
