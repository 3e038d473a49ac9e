#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

// The times a catch-up address is made of: the programme's start and end, the moment it is asked
// for, and the zone in which the archive writes wall-clock times (UTC unless a server says).
struct CatchupTimes {
    QDateTime start;
    QDateTime end;
    QDateTime now;
    QTimeZone zone = QTimeZone::utc();

    // All three valid and the programme at least a second long.
    bool isValid() const;
};

// The placeholders of catch-up address templates, as playlists write them. Seconds are since
// 1970; divided figures are rounded up, so a whole programme is covered.
//
//   {utc} {start} ${start}                    start, seconds
//   {utcend} {end} ${end}                     end, seconds
//   {lutc} {now} ${now} {timestamp} ${timestamp}   now, seconds
//   {duration} ${duration}                    end - start, seconds; {duration:N} in units of N s
//   {offset} ${offset}                        now - start, seconds; {offset:N} in units of N s
//   {Y} {m} {d} {H} {M} {S}                   start's year (4 digits), month, day, hour, minute,
//                                             second (2 digits) in the zone
//   {utc:F} {utcend:F} {lutc:F}               start, end, now written by F in UTC, where each of
//                                             Y m d H M S stands for its part above and any other
//                                             character stands for itself: {utc:Y-m-d} 2024-05-01
//   {start:F} {end:F} {now:F}                 the same in the zone
//   ${(b)F} ${(e)F}                           start, end by F made of yyyy MM dd HH mm ss and
//                                             other characters than letters, in the zone, or in
//                                             UTC with ":utc" after F; ${(b)timestamp},
//                                             ${(e)timestamp} in seconds
//
// A "$" before any of them is optional. A template longer than kMaxLength, a placeholder not in
// this list (or with a divisor that is not a positive whole number) and a "{" without its "}"
// give no text at all: a half-understood address would ask the server for something else.
namespace CatchupTemplate {

constexpr qsizetype kMaxLength = 4096;

std::optional<QString> fill(QStringView text, const CatchupTimes& times);

// `time` in `zone` written by `format` as in {utc:F} above.
QString formatTime(const QDateTime& time, const QTimeZone& zone, QStringView format);

// The number of whole `unit`s that cover `seconds` (rounded up; `unit` > 0).
qint64 unitsCovering(qint64 seconds, qint64 unit);

// The address in its encoded form when the text is an http or https address with a host; empty
// otherwise.
QString webAddress(const QString& text);

} // namespace CatchupTemplate
