#pragma once

#include <QDateTime>
#include <QString>

// "Updated 5 min ago" in lang ("ar" or "en"): how old lists kept from an earlier run are, in
// minutes under an hour, hours under a day, else days. A time ahead of `now` (a clock set back)
// reads as just now.
QString copyAgeNote(const QString& lang, const QDateTime& savedAt, const QDateTime& now);
