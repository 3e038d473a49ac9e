/*
 * Fills the placeholders of catch-up address templates and checks that a text is a web address.
 * `fill` copies plain text through and hands the content of each pair of braces to a Filler, which
 * answers with seconds, a divided count or a formatted time. An absent value at any step makes
 * `fill` return nothing, so a half-filled address never comes out. Both format styles take their
 * digits from `partOf`, but `formatTime` keeps letters it does not know while `formatQtStyle`
 * rejects them.
 */
#include "services/catchup/catchup_template.h"

#include <QUrl>

#include <array>

// Compares whole seconds, so a start and end within the same second are refused even when their
// milliseconds differ. `now` is not compared with the others, so it may lie before the start and
// make the offset negative.
bool CatchupTimes::isValid() const {
    return start.isValid() && end.isValid() && now.isValid() &&
           start.toSecsSinceEpoch() < end.toSecsSinceEpoch();
}

namespace CatchupTemplate {

namespace {

// The width is a minimum: 5 at width 2 becomes 05, and a longer number is kept whole.
QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// One of Y m d H M S of `wall`, or absent for any other letter.
std::optional<QString> partOf(const QDateTime& wall, QChar letter) {
    switch (letter.unicode()) {
    case 'Y':
        return padded(wall.date().year(), 4);
    case 'm':
        return padded(wall.date().month(), 2);
    case 'd':
        return padded(wall.date().day(), 2);
    case 'H':
        return padded(wall.time().hour(), 2);
    case 'M':
        return padded(wall.time().minute(), 2);
    case 'S':
        return padded(wall.time().second(), 2);
    default:
        return std::nullopt;
    }
}

// A ${(b)F} format: yyyy MM dd HH mm ss and characters other than letters.
std::optional<QString> formatQtStyle(const QDateTime& wall, QStringView format) {
    struct Token {
        QLatin1StringView text;
        char part;
    };
    // Case decides the meaning: MM is the month and mm the minute. Each second field must be a
    // letter `partOf` knows, because its result is dereferenced unchecked below.
    static constexpr std::array<Token, 6> kTokens{{{QLatin1StringView("yyyy"), 'Y'},
                                                   {QLatin1StringView("MM"), 'm'},
                                                   {QLatin1StringView("dd"), 'd'},
                                                   {QLatin1StringView("HH"), 'H'},
                                                   {QLatin1StringView("mm"), 'M'},
                                                   {QLatin1StringView("ss"), 'S'}}};
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        if (!format[i].isLetter()) {
            out += format[i++];
            continue;
        }
        // Matches at the current position only, so yyyyMMdd reads as three tokens without
        // separators, while a lone M or yyy matches none and fails the whole format.
        const auto token = std::find_if(kTokens.begin(), kTokens.end(), [&](const Token& t) {
            return format.mid(i).startsWith(t.text);
        });
        if (token == kTokens.end())
            return std::nullopt;
        out += *partOf(wall, QLatin1Char(token->part));
        i += token->text.size();
    }
    return out;
}

std::optional<qint64> divisorOf(QStringView text) {
    bool ok = false;
    const qint64 divisor = text.toLongLong(&ok);
    // A leading plus sign parses as a number, so it needs its own test. Refusing zero keeps the
    // division in `unitsCovering` defined.
    if (!ok || divisor <= 0 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return divisor;
}

// Holds a reference to the times, which must outlive it, and reads their seconds once. `fill`
// checks the times before building one.
class Filler {
public:
    explicit Filler(const CatchupTimes& times)
        : _t(times), _start(times.start.toSecsSinceEpoch()), _end(times.end.toSecsSinceEpoch()),
          _now(times.now.toSecsSinceEpoch()) {}

    // The text of the placeholder between the braces; absent when it is none of them.
    std::optional<QString> value(QStringView inner) const {
        // Only the first colon separates name from argument, so utc:H:M has the argument H:M.
        const qsizetype colon = inner.indexOf(QLatin1Char(':'));
        const QStringView name = colon < 0 ? inner : inner.left(colon);
        // Tested before the colon matters, and given the whole text, because these formats may
        // contain colons themselves, as in (b)HH:mm.
        if (name.startsWith(QLatin1String("(b)")) || name.startsWith(QLatin1String("(e)")))
            return qtStyle(inner);
        if (colon < 0)
            return plain(name);
        const QStringView argument = inner.mid(colon + 1);
        if (name == QLatin1String("duration") || name == QLatin1String("offset")) {
            const auto divisor = divisorOf(argument);
            if (!divisor)
                return std::nullopt;
            const qint64 seconds =
                name == QLatin1String("duration") ? _end - _start : _now - _start;
            return QString::number(unitsCovering(seconds, *divisor));
        }
        const QTimeZone utc = QTimeZone::utc();
        if (name == QLatin1String("utc"))
            return formatTime(_t.start, utc, argument);
        if (name == QLatin1String("utcend"))
            return formatTime(_t.end, utc, argument);
        if (name == QLatin1String("lutc"))
            return formatTime(_t.now, utc, argument);
        if (name == QLatin1String("start"))
            return formatTime(_t.start, _t.zone, argument);
        if (name == QLatin1String("end"))
            return formatTime(_t.end, _t.zone, argument);
        if (name == QLatin1String("now"))
            return formatTime(_t.now, _t.zone, argument);
        return std::nullopt;
    }

private:
    std::optional<QString> plain(QStringView name) const {
        if (name == QLatin1String("utc") || name == QLatin1String("start"))
            return QString::number(_start);
        if (name == QLatin1String("utcend") || name == QLatin1String("end"))
            return QString::number(_end);
        if (name == QLatin1String("lutc") || name == QLatin1String("now") ||
            name == QLatin1String("timestamp"))
            return QString::number(_now);
        if (name == QLatin1String("duration"))
            return QString::number(_end - _start);
        if (name == QLatin1String("offset"))
            return QString::number(_now - _start);
        // Single letters are parts of the start's wall time in the archive's zone; `partOf` turns
        // down letters outside its six.
        if (name.size() == 1)
            return partOf(_t.start.toTimeZone(_t.zone), name.front());
        return std::nullopt;
    }

    std::optional<QString> qtStyle(QStringView inner) const {
        const QDateTime& time = inner.startsWith(QLatin1String("(b)")) ? _t.start : _t.end;
        QStringView format = inner.mid(3);
        QTimeZone zone = _t.zone;
        // The suffix has to come off before the format is read, since its letters are no tokens
        // and would make `formatQtStyle` fail.
        if (format.endsWith(QLatin1String(":utc"))) {
            format.chop(4);
            zone = QTimeZone::utc();
        }
        if (format == QLatin1String("timestamp"))
            return QString::number(time.toSecsSinceEpoch());
        return formatQtStyle(time.toTimeZone(zone), format);
    }

    const CatchupTimes& _t;
    qint64 _start;
    qint64 _end;
    qint64 _now;
};

} // namespace

// Integer division drops the remainder, so a positive one adds a unit: 5400 seconds in units of
// 3600 give 1 + 1 = 2. For negative seconds dropping it already rounds up: -90 in units of 60
// gives -1.
qint64 unitsCovering(qint64 seconds, qint64 unit) {
    return seconds >= 0 ? seconds / unit + (seconds % unit != 0) : -(-seconds / unit);
}

QString formatTime(const QDateTime& time, const QTimeZone& zone, QStringView format) {
    const QDateTime wall = time.toTimeZone(zone);
    QString out;
    // Goes character by character with no escape, so the six part letters cannot be written
    // literally.
    for (const QChar c : format)
        out += partOf(wall, c).value_or(QString(c));
    return out;
}

std::optional<QString> fill(QStringView text, const CatchupTimes& times) {
    if (text.size() > kMaxLength || !times.isValid())
        return std::nullopt;
    const Filler filler(times);
    QString out;
    out.reserve(text.size() + 64);
    qsizetype i = 0;
    while (i < text.size()) {
        // A dollar sign is swallowed only directly before an opening brace; elsewhere it is copied
        // like other text. `open` is the brace's position in both spellings.
        const bool dollar =
            text[i] == QLatin1Char('$') && i + 1 < text.size() && text[i + 1] == QLatin1Char('{');
        const qsizetype open = dollar ? i + 1 : i;
        if (text[open] != QLatin1Char('{')) {
            out += text[i++];
            continue;
        }
        // Takes the first closing brace, so placeholders do not nest: {a{utc} looks up a{utc and
        // fails.
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            return std::nullopt;
        const auto value = filler.value(text.mid(open + 1, close - open - 1));
        if (!value)
            return std::nullopt;
        out += *value;
        // Continues in the template after the brace, so inserted text is never searched for
        // placeholders.
        i = close + 1;
    }
    return out;
}

QString webAddress(const QString& text) {
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url.toString(QUrl::FullyEncoded);
}

} // namespace CatchupTemplate
