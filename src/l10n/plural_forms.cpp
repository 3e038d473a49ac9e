/*
 * Chooses the plural form of a count and writes the count with its word. countText finds the
 * word's row in a constant table, asks pluralForm for the form and fills the number into the
 * chosen pattern.
 */
#include "l10n/plural_forms.h"

#include <array>
#include <cstdlib>

namespace {

// One counted word: the English forms (one, other) and the six Arabic ones, "{n}" the number.
struct CountedWord {
    const char* word;
    std::array<const char*, 2> english;
    std::array<const char*, 6> arabic;
};

// The Arabic patterns are indexed by the numeric value of PluralForm, so they must stay in its
// order, Zero to Other.
constexpr std::array<CountedWord, 8> kCountedWords{{
    {"seasons",
     {"1 season", "{n} seasons"},
     {"لا مواسم", "موسم واحد", "موسمان", "{n} مواسم", "{n} موسمًا", "{n} موسم"}},
    {"items",
     {"1 item", "{n} items"},
     {"لا عناصر", "عنصر واحد", "عنصران", "{n} عناصر", "{n} عنصرًا", "{n} عنصر"}},
    {"days",
     {"1 day", "{n} days"},
     {"لا أيام", "يوم واحد", "يومان", "{n} أيام", "{n} يومًا", "{n} يوم"}},
    {"channels",
     {"1 channel", "{n} channels"},
     {"لا قنوات", "قناة واحدة", "قناتان", "{n} قنوات", "{n} قناة", "{n} قناة"}},
    // After "in" ("خلال"): the dual in the genitive.
    {"seconds",
     {"1 s", "{n} s"},
     {"0 ثانية", "ثانية واحدة", "ثانيتين", "{n} ثوانٍ", "{n} ثانية", "{n} ثانية"}},
    // After "ago" ("قبل"): the genitive, the one and the two without their number.
    {"minutesAgo",
     {"1 min", "{n} min"},
     {"0 دقيقة", "دقيقة", "دقيقتين", "{n} دقائق", "{n} دقيقة", "{n} دقيقة"}},
    {"hoursAgo",
     {"1 hour", "{n} hours"},
     {"0 ساعة", "ساعة", "ساعتين", "{n} ساعات", "{n} ساعة", "{n} ساعة"}},
    {"daysAgo",
     {"1 day", "{n} days"},
     {"0 يوم", "يوم", "يومين", "{n} أيام", "{n} يومًا", "{n} يوم"}},
}};

} // namespace

PluralForm pluralForm(const QString& lang, qint64 count) {
    // The sign plays no part in the form: -3 takes the same one as 3.
    const qint64 n = std::llabs(count);
    if (lang != QLatin1String("ar"))
        return n == 1 ? PluralForm::One : PluralForm::Other;
    // From 3 up the last two digits decide: 103 leaves 3 and is Few, 111 leaves 11 and is Many,
    // while 100 and 102 leave 0 and 2 and end as Other.
    const qint64 lastTwo = n % 100;
    if (n == 0)
        return PluralForm::Zero;
    if (n == 1)
        return PluralForm::One;
    if (n == 2)
        return PluralForm::Two;
    if (lastTwo >= 3 && lastTwo <= 10)
        return PluralForm::Few;
    if (lastTwo >= 11)
        return PluralForm::Many;
    return PluralForm::Other;
}

QString countText(const QString& lang, const QString& word, qint64 count) {
    const QString number = QString::number(count);
    for (const CountedWord& counted : kCountedWords) {
        if (word != QLatin1String(counted.word))
            continue;
        const PluralForm form = pluralForm(lang, count);
        // Outside Arabic only One and Other occur, so 0 takes the second English pattern: "0
        // items".
        const char* pattern = lang == QLatin1String("ar")
                                  ? counted.arabic[static_cast<size_t>(form)]
                                  : counted.english[form == PluralForm::One ? 0 : 1];
        return QString::fromUtf8(pattern).replace(QLatin1String("{n}"), number);
    }
    return number;
}
