#include "services/logging/log_scrubber.h"

#include <QRegularExpression>

namespace {

using Re = QRegularExpression;
constexpr auto kCase = Re::CaseInsensitiveOption;

// Whatever an address may hold up to a space, a quote or an angle bracket.
const Re& addressPattern() {
    static const Re re(QStringLiteral(R"([a-z][a-z0-9+.-]*://[^\s"'<>]+)"), kCase);
    return re;
}

// Every value of the query (up to a fragment): any of them may be a token or a password.
QString maskQuery(QString address) {
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    if (query < 0)
        return address;
    qsizetype end = address.indexOf(QLatin1Char('#'), query);
    if (end < 0)
        end = address.size();
    static const Re value(QStringLiteral(R"(([?&;][^=&;#]*=)[^&;#]*)"));
    QString part = address.mid(query, end - query);
    part.replace(value, QStringLiteral("\\1") + LogScrubber::kMask);
    return address.left(query) + part + address.mid(end);
}

} // namespace

namespace LogScrubber {

QString scrub(const QString& text) {
    if (!text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('=')) &&
        !text.contains(QLatin1Char('"')))
        return text;
    QString out;
    out.reserve(text.size());
    // Addresses first, each as a whole: their queries and short forms only make sense in one.
    qsizetype from = 0;
    for (auto it = addressPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += maskQuery(m.captured());
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);

    static const Re userInfo(QStringLiteral(R"((://)[^/\s@?#]+@)"));
    // "/live/USER/PASS/…" and its kin, with or without a scheme and host before it.
    static const Re kindPath(
        QStringLiteral(R"((/(?:live|movie|series|timeshift)/)[^/\s?#]+/[^/\s?#]+(?=/))"), kCase);
    // "http://host/USER/PASS/1234[.ts]": a live stream's short form.
    static const Re shortPath(
        QStringLiteral(
            R"((://[^/\s?#]+/)[^/\s?#]+/[^/\s?#]+(/\d+(?:\.[a-z0-9]{1,8})?)(?=$|[\s?#"'<>),;]))"),
        kCase);
    // Credentials outside an address: form bodies, JSON, "key: value" lines.
    static const Re namedValue(
        QStringLiteral(R"(\b((?:user(?:name)?|pass(?:word)?|pwd|token)\s*=\s*)[^&\s;,"']+)"),
        kCase);
    static const Re jsonValue(
        QStringLiteral(R"re(("(?:user(?:name)?|pass(?:word)?|pwd|token)"\s*:\s*")[^"]*")re"),
        kCase);
    out.replace(userInfo, QStringLiteral("\\1") + kMask + QLatin1Char('@'));
    out.replace(kindPath, QStringLiteral("\\1") + kMask + QLatin1Char('/') + kMask);
    out.replace(shortPath, QStringLiteral("\\1") + kMask + QLatin1Char('/') + kMask + "\\2");
    out.replace(namedValue, QStringLiteral("\\1") + kMask);
    out.replace(jsonValue, QStringLiteral("\\1") + kMask + QLatin1Char('"'));
    return out;
}

} // namespace LogScrubber
