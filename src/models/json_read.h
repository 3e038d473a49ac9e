#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

// The tolerant readers every record decoder uses. Nothing a server sends makes them fail: a
// missing or badly typed value becomes an empty text, 0, false or an absent value.
//
//  - textOf: null or missing gives ""; a text gives itself; any other value its text form
//    (12 gives "12", 7.5 gives "7.5", true gives "true"; a number with a whole value is
//    written without a fraction, 7.0 gives "7", as JSON does not tell 7.0 from 7).
//  - intOf: the whole number written in the text of the value (optional sign, decimal digits,
//    white space around it ignored); anything else is absent.
//  - realOf: null or missing stays absent; otherwise the decimal number written in the text of
//    the value, or absent when that text is not a (finite) number.
//  - objectOf / listOf: a value of another type gives an empty object / list.
namespace JsonRead {

QString textOf(const QJsonValue& value);
std::optional<qint64> intOf(const QJsonValue& value);
qint64 intOr(const QJsonValue& value, qint64 fallback = 0);
std::optional<double> realOf(const QJsonValue& value);
QJsonObject objectOf(const QJsonValue& value);
QJsonArray listOf(const QJsonValue& value);
// The text of the first element of a non-empty list; anything else gives "".
QString firstTextOf(const QJsonValue& value);
// True only for the JSON boolean true.
bool isTrue(const QJsonValue& value);
// The value under key a or, when that key is missing or null, the value under key b.
QJsonValue either(const QJsonObject& object, QLatin1StringView a, QLatin1StringView b);

// The rules on their own, shared with the fast catalogue decoder so that both routes read a
// value the same way.
QString numberText(double real);
QString numberText(qint64 whole);
std::optional<qint64> wholeNumber(QStringView text);
std::optional<qint64> wholeNumber(std::string_view utf8);
// A real that holds a whole number within qint64 (7.0 but not 7.5 or 1e30).
std::optional<qint64> wholeReal(double real);
std::optional<double> decimalNumber(QStringView text);
std::optional<double> decimalNumber(std::string_view utf8);

// Whether a JSON value is a number with a whole value that fits qint64.
bool isWholeNumber(const QJsonValue& value);

// JSON text with every \uD800-\uDFFF escape that is not half of a high-low pair written as
// \uFFFD, so that every parser reads a lone surrogate as U+FFFD instead of failing (or keeping
// half a character). Same length; the text is copied only when something is replaced.
QByteArray withoutLoneSurrogates(QByteArray json);

// The four bytes JSON takes as white space.
constexpr bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the token is a number as JSON writes it that no parser here holds: an integer beyond
// 64 bits (signed or not) or a real beyond a double's range (1e400, 1e-400).
bool isUnreadableNumber(std::string_view token);

// JSON text with every number no parser here can hold written as a text of its own: integers
// beyond 64 bits, reals beyond a double's range (1e400, 1e-400) and the words NaN and Infinity
// (which some servers send). The readers above then read such a value as absent (intOf, realOf)
// or as it was written (textOf) and keep the rest of the answer. The text is copied only when
// something changes; a text that is not JSON stays not JSON.
QByteArray withReadableNumbers(const QByteArray& json);

// QJsonDocument::fromJson, retried with withReadableNumbers when a number is what it refused.
QJsonDocument documentOf(const QByteArray& json, QJsonParseError* error = nullptr);

} // namespace JsonRead
