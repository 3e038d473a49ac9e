#pragma once

#include <QDate>
#include <QString>

// Day, month and year joined by "/": 05/03/2024. Callers pass local dates.
QString formatDate(const QDate& date);

// A clock-style duration: 59:05 under an hour, 1:02:03 from an hour up. Parts are truncated,
// never rounded; a negative duration counts as zero.
QString formatDuration(qint64 milliseconds);
