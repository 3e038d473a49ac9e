/*
 * Reads loosely typed JSON values into texts, whole numbers and reals, and repairs JSON text that
 * a parser would refuse. The value readers first look at the JSON type; texts go through
 * wholeNumber or decimalNumber, which trim them and hand plain ASCII to parseWhole or
 * parseDecimal. The text repairs work on raw bytes before parsing and keep the caller's buffer
 * when nothing has to change. documentOf relies on that: it compares buffer addresses to decide
 * whether a second parse is worthwhile. Nothing here keeps state between calls.
 */
#include "models/json_read.h"

#include <QJsonDocument>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstring>

namespace JsonRead {

namespace {

// Wider than isJsonSpace: form feed and vertical tab count too, since this trims the text inside a
// value, not the JSON around it.
bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Only narrows the view, so the result points into the caller's bytes; a text of nothing but
// spaces ends up empty, which both parsers treat as absent.
std::string_view trimAscii(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isAscii(std::string_view s) {
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as less than 0x80.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Whole number of an already trimmed ASCII text.
std::optional<qint64> parseWhole(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    bool negative = false;
    // One sign at most is taken off. In "+-5" the minus is then met as a digit and the text is
    // refused; a sign on its own leaves nothing and is refused below.
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    // Accumulate as a negative number so that the smallest qint64 fits.
    qint64 value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Tests before multiplying, as signed overflow is undefined. Division rounds toward zero,
        // which makes the bound exact: with value -922337203685477580, digit 8 gives that same
        // bound and passes, while digit 9 gives -922337203685477579 and is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The smallest qint64 has no positive counterpart: "-9223372036854775808" is accepted, the
        // same digits without the minus are absent.
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<double> parseDecimal(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    // std::from_chars takes a leading minus but no plus, so the plus is removed here. Without the
    // check for a second sign, "+-5" would then be read as -5.
    if (s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-' || s.front() == '+')
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // The whole text must be used up, so "7.5abc" is absent. from_chars also accepts "inf" and
    // "nan", which the finite test turns away.
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// The bound lies a little under 2^63 (about 9.223e18), beyond which the cast to qint64 would be
// undefined. Whole reals between the two are absent as well.
std::optional<qint64> wholeReal(double real) {
    if (std::isfinite(real) && real == std::floor(real) && std::fabs(real) < 9.2e18)
        return static_cast<qint64>(real);
    return std::nullopt;
}

// Whole values take the integer route, so 7.0 gives "7"; the others get the shortest digits that
// read back as the same double, so 7.5 gives "7.5" and 1e30 gives "1e+30".
QString numberText(double real) {
    if (const auto whole = wholeReal(real))
        return QString::number(*whole);
    return QString::number(real, 'g', QLocale::FloatingPointShortest);
}

QString numberText(qint64 whole) {
    return QString::number(whole);
}

bool isWholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return false;
    // An integer that Qt holds as qint64 is accepted by its type first: 9223372036854775807 as a
    // double is past the bound of wholeReal and would be refused.
    return value.toVariant().userType() == QMetaType::LongLong ||
           wholeReal(value.toDouble()).has_value();
}

QString textOf(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // toInteger keeps every digit of a large id; through a double, 9007199254740993 would lose
        // its last digit, as doubles hold each integer only up to 2^53.
        return isWholeNumber(value) ? numberText(value.toInteger()) : numberText(value.toDouble());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

// Numbers and texts differ on fractions: the number 7.0 gives 7, but the text "7.0" is absent
// because parseWhole refuses the point.
std::optional<qint64> intOf(const QJsonValue& value) {
    if (isWholeNumber(value))
        return value.toInteger();
    if (value.isString())
        return wholeNumber(QStringView(value.toString()));
    return std::nullopt; // a real such as 7.5, booleans, lists and objects
}

// Callers cannot tell a value equal to the fallback from an absent one; use intOf where that
// difference matters.
qint64 intOr(const QJsonValue& value, qint64 fallback) {
    return intOf(value).value_or(fallback);
}

std::optional<double> realOf(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        // The temporary string lives until the end of the full expression, and the result is a
        // plain number, so no view outlives it.
        return decimalNumber(QStringView(value.toString()));
    default:
        return std::nullopt; // "true", "[...]" and "{...}" are not numbers
    }
}

QJsonObject objectOf(const QJsonValue& value) {
    return value.isObject() ? value.toObject() : QJsonObject();
}

QJsonArray listOf(const QJsonValue& value) {
    return value.isArray() ? value.toArray() : QJsonArray();
}

// Looks at the first element only: [null, "a"] gives an empty text, not "a".
QString firstTextOf(const QJsonValue& value) {
    return value.isArray() && !value.toArray().isEmpty() ? textOf(value.toArray().first())
                                                         : QString();
}

bool isTrue(const QJsonValue& value) {
    return value.isBool() && value.toBool();
}

// Only a missing or null value falls through to b; an empty text, 0 or false under a is returned
// as it is.
QJsonValue either(const QJsonObject& object, QLatin1StringView a, QLatin1StringView b) {
    const QJsonValue first = object.value(a);
    return first.isNull() || first.isUndefined() ? object.value(b) : first;
}

namespace {

// The trimmed text as ASCII bytes in `buffer`; absent when it holds anything else (which no
// number does) or does not fit.
template <size_t N> std::optional<std::string_view> asciiOf(QStringView text, char (&buffer)[N]) {
    // Trimming comes before the length and ASCII tests, so Unicode white space around a number
    // neither counts toward N nor causes a refusal.
    text = text.trimmed();
    if (size_t(text.size()) > N)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        buffer[i] = static_cast<char>(c);
    }
    // The view points into the caller's buffer and has no terminating zero, which is why a text of
    // exactly N characters still fits. The buffer must outlive the view.
    return std::string_view(buffer, size_t(text.size()));
}

QString fromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

std::optional<qint64> wholeNumber(QStringView text) {
    // Bounds the text by its length, not its value: over 64 characters after trimming is absent,
    // even if most of them are leading zeros.
    char buffer[64];
    const auto ascii = asciiOf(text, buffer);
    return ascii ? parseWhole(*ascii) : std::nullopt;
}

std::optional<qint64> wholeNumber(std::string_view utf8) {
    // Non-ASCII text may still hold Unicode white space around the number.
    return isAscii(utf8) ? parseWhole(trimAscii(utf8)) : wholeNumber(fromUtf8(utf8));
}

// Same route as wholeNumber, with more room because a decimal may be written with a long run of
// digits; over 400 characters is absent.
std::optional<double> decimalNumber(QStringView text) {
    char buffer[400];
    const auto ascii = asciiOf(text, buffer);
    return ascii ? parseDecimal(*ascii) : std::nullopt;
}

std::optional<double> decimalNumber(std::string_view utf8) {
    // ASCII bytes are parsed in place without a copy; other text is converted to UTF-16, where
    // trimming knows Unicode spaces.
    return isAscii(utf8) ? parseDecimal(trimAscii(utf8)) : decimalNumber(fromUtf8(utf8));
}

namespace {

// The code unit of the four hex digits at p, or -1.
int hex4(const char* p) {
    // Reads four bytes without a bounds check; escapeAt makes sure that they exist.
    int code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return -1;
        // Shifts by one hex digit per round: "00e9" goes 0, 0, 14, 14 * 16 + 9 = 233.
        code = code * 16 + digit;
    }
    return code;
}

} // namespace

// Takes its own shared copy: the first json.data() call detaches it, so the caller's bytes stay
// unchanged.
QByteArray withoutLoneSurrogates(QByteArray json) {
    const qsizetype size = json.size();
    // The length of a \uXXXX escape at i and its code unit; -1 when there is none.
    auto escapeAt = [&json, size](qsizetype i) {
        // Fetched anew on each call, as a write through json.data() may have moved the bytes to
        // another buffer.
        const char* p = json.constData();
        return i + 6 <= size && p[i] == '\\' && p[i + 1] == 'u' ? hex4(p + i + 2) : -1;
    };
    qsizetype i = json.indexOf('\\');
    while (i >= 0 && i + 1 < size) {
        // Jumping two bytes consumes an escaped backslash whole. Otherwise its second backslash,
        // followed by the plain text uD800, would look like an escape.
        if (json.at(i + 1) != 'u') {
            i = json.indexOf('\\', i + 2); // any other escape, an escaped backslash included
            continue;
        }
        const int code = escapeAt(i);
        qsizetype next = i + 6;
        if (code >= 0xD800 && code < 0xDC00) {
            const int low = escapeAt(i + 6);
            if (low >= 0xDC00 && low < 0xE000)
                next = i + 12; // a pair: one character
            else
                std::memcpy(json.data() + i + 2, "fffd", 4);
        } else if (code >= 0xDC00 && code < 0xE000) {
            // A low half reached here has no high half before it, since a complete pair is skipped
            // in one step. Four digits replace four, so size and later positions hold.
            std::memcpy(json.data() + i + 2, "fffd", 4);
        } else if (code < 0) {
            next = i + 2; // not an escape a parser takes; it will say so
        }
        i = json.indexOf('\\', next);
    }
    return json;
}

namespace {

// Deliberately loose: it gathers a run such as 1-2 as one token and leaves the verdict to
// isJsonNumber.
bool isNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Letters and digits are gathered as a whole word, so that NaN inside a longer word such as NaNs
// is not matched.
bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the text is a number as JSON writes it: -?(0|[1-9]d*)(.d+)?([eE][+-]?d+)?
bool isJsonNumber(std::string_view s) {
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        // False when no digit was there, which refuses "-", "1." and "1e".
        return i > from;
    };
    if (i < s.size() && s[i] == '-')
        ++i;
    // A leading zero must stand alone: in "01" the index stops at the 1 and the final length test
    // fails.
    if (i < s.size() && s[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == s.size();
}

} // namespace

bool isUnreadableNumber(std::string_view token) {
    // Malformed tokens are not called unreadable, so they stay unquoted and the parser still
    // reports them.
    if (!isJsonNumber(token))
        return false;
    const char* const begin = token.data();
    const char* const end = begin + token.size();
    if (token.find_first_of(".eE") == std::string_view::npos) {
        qint64 whole = 0;
        // The grammar was checked above, so out of range is the one failure that can occur here.
        if (std::from_chars(begin, end, whole).ec != std::errc::result_out_of_range)
            return false;
        quint64 positive = 0;
        // A positive integer gets a second chance as unsigned: 18446744073709551615 still fits,
        // 18446744073709551616 does not. A negative one has no wider type to try.
        return token.front() == '-' ||
               std::from_chars(begin, end, positive).ec == std::errc::result_out_of_range;
    }
    double real = 0;
    const auto [p, error] = std::from_chars(begin, end, real, std::chars_format::general);
    return error == std::errc::result_out_of_range || !std::isfinite(real);
}

QByteArray withReadableNumbers(const QByteArray& json) {
    const char* const data = json.constData();
    const qsizetype size = json.size();
    QByteArray out;
    qsizetype copied = 0; // bytes of json already in out
    // Copies the untouched bytes since the last quoted token, then the token between quotes. For
    // [1e400,2] the call is quote(1, 6): out becomes ["1e400" and copied 6, and the tail ,2] is
    // added at the end.
    auto quote = [&](qsizetype from, qsizetype to) {
        // A null out means that nothing was quoted yet, so unchanged input costs no allocation.
        // The 64 spare bytes hold the quotes of 32 tokens; beyond that it grows.
        if (out.isNull())
            out.reserve(size + 64);
        out.append(data + copied, from - copied);
        out.append('"');
        out.append(data + from, to - from);
        out.append('"');
        copied = to;
    };
    qsizetype i = 0;
    while (i < size) {
        const char c = data[i];
        if (c == '"') {
            // Skips a text whole, so digits or NaN inside it are left alone. The byte after a
            // backslash is jumped over, or an escaped quote would end the text early; an unclosed
            // text simply runs past the end.
            for (++i; i < size && data[i] != '"'; ++i)
                if (data[i] == '\\')
                    ++i;
            ++i;
        } else if ((c >= '0' && c <= '9') || c == '-') {
            qsizetype end = i + 1;
            if (c == '-' && end < size && (data[end] == 'I' || data[end] == 'N')) {
                while (end < size && isWordByte(data[end]))
                    ++end;
                // The word is compared without its minus, but the quoted range starts at the
                // minus, so the result is "-Infinity".
                const std::string_view word(data + i + 1, size_t(end - i - 1));
                if (word == "Infinity" || word == "NaN")
                    quote(i, end);
            } else {
                while (end < size && isNumberByte(data[end]))
                    ++end;
                if (isUnreadableNumber(std::string_view(data + i, size_t(end - i))))
                    quote(i, end);
            }
            i = end;
        } else if (isWordByte(c)) {
            qsizetype end = i + 1;
            while (end < size && isWordByte(data[end]))
                ++end;
            // true, false and null arrive here too and pass unchanged.
            const std::string_view word(data + i, size_t(end - i));
            if (word == "Infinity" || word == "NaN")
                quote(i, end);
            i = end;
        } else {
            ++i;
        }
    }
    // Returning the shared input keeps its buffer address, which documentOf uses as the sign that
    // nothing changed.
    if (out.isNull())
        return json;
    out.append(data + copied, size - copied);
    return out;
}

QJsonDocument documentOf(const QByteArray& json, QJsonParseError* error) {
    QJsonParseError local;
    // Gives the parser a place to report to even when the caller passes no error, since the retry
    // depends on it.
    QJsonParseError* const e = error ? error : &local;
    QJsonDocument doc = QJsonDocument::fromJson(json, e);
    if (e->error == QJsonParseError::IllegalNumber) {
        const QByteArray readable = withReadableNumbers(json);
        // The same buffer means the same text, which would fail again. A retry overwrites the
        // error, so the caller sees the outcome of the last parse.
        if (readable.constData() != json.constData())
            doc = QJsonDocument::fromJson(readable, e);
    }
    return doc;
}

} // namespace JsonRead
