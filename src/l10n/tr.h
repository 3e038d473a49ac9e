#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The interface texts, looked up by key in the Arabic or English table.
class Tr {
public:
    // The language code of the application's current default locale ("ar" or "en" in practice).
    static QString lang();
    // The language a stored code stands for: "en" for English in any case or region, Arabic
    // for everything else. The one rule for texts, locale and layout direction alike.
    static QString resolveLanguage(const QString& code);
    // The application locale for a stored code, by the same rule.
    static QLocale localeFor(const QString& code);

    // The text of key in the current language; the key itself when the table lacks it.
    static QString tr(const QString& key);
    // The text of key in lang: the Arabic table for "ar", the English table for anything else.
    // There is no fallback from one table to the other.
    static QString text(const QString& lang, const QString& key);
    // The keys of lang's table, in table order.
    static QStringList keys(const QString& lang);
};
