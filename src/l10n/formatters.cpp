/*
 * Writes dates and durations as digits with fixed separators, the same in every language; both
 * share one helper that pads to two digits.
 */
#include "l10n/formatters.h"

namespace {

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatDate(const QDate& date) {
    return twoDigits(date.day()) + QLatin1Char('/') + twoDigits(date.month()) + QLatin1Char('/') +
           QString::number(date.year());
}

QString formatDuration(qint64 milliseconds) {
    // Clamped before dividing: -500 gives 00:00, while 3723000 ms is 3723 s and gives 1:02:03.
    const qint64 totalSeconds = qMax<qint64>(0, milliseconds) / 1000;
    const qint64 hours = totalSeconds / 3600;
    const qint64 minutes = totalSeconds / 60 % 60;
    const qint64 seconds = totalSeconds % 60;
    const QString tail = twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + tail : tail;
}
