#include "services/xtream/stream_address.h"

#include <QStringList>
#include <QUrl>

#include <optional>

namespace {

bool isKind(const QString& segment) {
    return segment == QLatin1String("live") || segment == QLatin1String("movie") ||
           segment == QLatin1String("series") || segment == QLatin1String("timeshift");
}

struct Parts {
    QString origin;   // scheme and authority, without user information
    QStringList path; // segments after the authority, as written
    QString tail;     // query and fragment, as written
};

std::optional<Parts> split(const QString& address) {
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    if (scheme <= 0)
        return std::nullopt;
    const qsizetype authority = scheme + 3;
    qsizetype pathStart = address.indexOf(QLatin1Char('/'), authority);
    if (pathStart < 0)
        return std::nullopt;
    qsizetype pathEnd = address.size();
    for (const QChar stop : {QLatin1Char('?'), QLatin1Char('#')})
        if (const qsizetype at = address.indexOf(stop, pathStart); at >= 0)
            pathEnd = std::min(pathEnd, at);
    QString host = address.mid(authority, pathStart - authority);
    if (const qsizetype at = host.lastIndexOf(QLatin1Char('@')); at >= 0)
        host = host.mid(at + 1);
    return Parts{address.left(authority) + host,
                 address.mid(pathStart + 1, pathEnd - pathStart - 1).split(QLatin1Char('/')),
                 address.mid(pathEnd)};
}

} // namespace

namespace StreamAddress {

QString build(const Account& account, const QString& kind, const QString& file) {
    // Each is one path segment (RFC 3986): a "/", "?", "#", "%" or space in a password would
    // otherwise cut the address. Characters a segment may hold stay as they are, so ordinary
    // credentials give the same address as without encoding.
    auto segment = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,;=:@"));
    };
    return account.server() + QLatin1Char('/') + kind + QLatin1Char('/') +
           segment(account.username()) + QLatin1Char('/') + segment(account.password()) +
           QLatin1Char('/') + file;
}

QString withoutCredentials(const QString& address) {
    std::optional<Parts> parts = split(address);
    if (!parts)
        return address;
    if (parts->path.size() >= 4 && isKind(parts->path.first()))
        parts->path.remove(1, 2);
    return parts->origin + QLatin1Char('/') + parts->path.join(QLatin1Char('/')) + parts->tail;
}

QString withCredentials(const QString& stored, const Account& account) {
    const std::optional<Parts> parts = split(stored);
    if (!parts || parts->path.size() < 2 || !isKind(parts->path.first()) ||
        account.server().isEmpty())
        return {};
    return build(account, parts->path.first(), parts->path.mid(1).join(QLatin1Char('/'))) +
           parts->tail;
}

} // namespace StreamAddress
