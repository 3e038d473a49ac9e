#pragma once

#include <QString>

// Which grammatical number a count takes in a language, by the Unicode plural rules: English
// knows one and other; Arabic zero, one, two, few (3–10), many (11–99) and other.
enum class PluralForm { Zero, One, Two, Few, Many, Other };

PluralForm pluralForm(const QString& lang, qint64 count);

// A count with its word in lang ("3 seasons", "3 مواسم"), for the counted
// words the interface knows ("seasons", "items", "days", "channels", "seconds", and "minutesAgo",
// "hoursAgo", "daysAgo" after "ago"); an unknown word
// gives the bare number.
QString countText(const QString& lang, const QString& word, qint64 count);
