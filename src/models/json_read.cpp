#include "models/json_read.h"

#include <QJsonDocument>
#include <QVariant>

#include <charconv>
#include <cmath>

namespace JsonRead {

namespace {

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimAscii(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isAscii(std::string_view s) {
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
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<double> parseDecimal(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    if (s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-' || s.front() == '+')
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint64> wholeReal(double real) {
    if (std::isfinite(real) && real == std::floor(real) && std::fabs(real) < 9.2e18)
        return static_cast<qint64>(real);
    return std::nullopt;
}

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
        return isWholeNumber(value) ? numberText(value.toInteger()) : numberText(value.toDouble());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

std::optional<qint64> intOf(const QJsonValue& value) {
    if (isWholeNumber(value))
        return value.toInteger();
    if (value.isString())
        return wholeNumber(QStringView(value.toString()));
    return std::nullopt; // a real such as 7.5, booleans, lists and objects
}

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

QString firstTextOf(const QJsonValue& value) {
    return value.isArray() && !value.toArray().isEmpty() ? textOf(value.toArray().first())
                                                         : QString();
}

bool isTrue(const QJsonValue& value) {
    return value.isBool() && value.toBool();
}

QJsonValue either(const QJsonObject& object, QLatin1StringView a, QLatin1StringView b) {
    const QJsonValue first = object.value(a);
    return first.isNull() || first.isUndefined() ? object.value(b) : first;
}

std::optional<qint64> wholeNumber(QStringView text) {
    text = text.trimmed();
    if (text.size() > 64)
        return std::nullopt;
    char buffer[64];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        buffer[i] = static_cast<char>(c);
    }
    return parseWhole(std::string_view(buffer, size_t(text.size())));
}

std::optional<qint64> wholeNumber(std::string_view utf8) {
    if (!isAscii(utf8))
        return wholeNumber(QStringView(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))));
    return parseWhole(trimAscii(utf8));
}

std::optional<double> decimalNumber(QStringView text) {
    text = text.trimmed();
    if (text.size() > 400)
        return std::nullopt;
    char buffer[400];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        buffer[i] = static_cast<char>(c);
    }
    return parseDecimal(std::string_view(buffer, size_t(text.size())));
}

std::optional<double> decimalNumber(std::string_view utf8) {
    if (!isAscii(utf8))
        return decimalNumber(QStringView(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))));
    return parseDecimal(trimAscii(utf8));
}

} // namespace JsonRead
