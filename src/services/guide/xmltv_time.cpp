/*
 * Turns an XMLTV time into UTC seconds by reading digit groups at fixed positions, checking their
 * ranges, counting the days and taking off the zone offset; text that does not fit to its last
 * character gives no value.
 */
#include "services/guide/xmltv_time.h"

namespace {

// Checks the length first, so a caller may ask at a position past the end.
bool digits(QStringView t, qsizetype at, int count, int& out) {
    if (at + count > t.size())
        return false;
    out = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = t[at + i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        out = out * 10 + (c - u'0');
    }
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last. For
    // 1970-01-01, era 4 gives 584388 and the day within it is 135080; their sum less 719468 is 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

} // namespace

namespace XmltvTime {

std::optional<qint64> parse(QStringView t) {
    t = t.trimmed();
    int y, mo, d, h, mi, s = 0;
    if (!digits(t, 0, 4, y) || !digits(t, 4, 2, mo) || !digits(t, 6, 2, d) || !digits(t, 8, 2, h) ||
        !digits(t, 10, 2, mi))
        return std::nullopt;
    qsizetype at = 12;
    if (at < t.size() && t[at].isDigit()) {
        if (!digits(t, at, 2, s))
            return std::nullopt;
        at += 2;
    }
    // A second of 60 passes and lands on the next minute's second 0.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    while (at < t.size() && t[at] == u' ')
        ++at;
    qint64 offset = 0;
    if (at < t.size()) {
        const QChar sign = t[at];
        int oh, om;
        if (sign == u'Z' && at + 1 == t.size()) {
            // UTC
        } else if ((sign == u'+' || sign == u'-') && digits(t, at + 1, 2, oh) &&
                   digits(t, at + 3, 2, om) && at + 5 == t.size() && oh <= 14 && om <= 59) {
            // "+0130" gives 5400, which is subtracted below: 12:00 there is 10:30 UTC.
            offset = (oh * 60 + om) * 60;
            if (sign == u'-')
                offset = -offset;
        } else {
            return std::nullopt;
        }
    }
    return daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s - offset;
}

} // namespace XmltvTime
