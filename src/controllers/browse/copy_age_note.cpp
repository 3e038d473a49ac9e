/*
 * Reduces the age to whole minutes, then words it in the largest unit that fits, rounding down.
 */
#include "controllers/browse/copy_age_note.h"

#include "l10n/plural_forms.h"
#include "l10n/tr.h"

QString copyAgeNote(const QString& lang, const QDateTime& savedAt, const QDateTime& now) {
    const qint64 minutes = qMax<qint64>(0, savedAt.secsTo(now) / 60);
    if (minutes < 1)
        return Tr::text(lang, QStringLiteral("updatedJustNow"));
    // 59 minutes stay minutes, 150 become 2 hours, and 1440 are exactly 1 day.
    const QString age = minutes < 60 ? countText(lang, QStringLiteral("minutesAgo"), minutes)
                        : minutes < 24 * 60
                            ? countText(lang, QStringLiteral("hoursAgo"), minutes / 60)
                            : countText(lang, QStringLiteral("daysAgo"), minutes / (24 * 60));
    return Tr::text(lang, QStringLiteral("updatedAgo")).arg(age);
}
