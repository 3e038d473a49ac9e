/*
 * Reads a link as typed into a URL, and makes a form of it with credentials removed. Both
 * functions share the same parsing, so a link that is refused gives an invalid URL from one and an
 * empty text from the other.
 */
#include "models/source_link.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace SourceLink {

namespace {

bool isSecretKey(const QString& key) {
    static const QStringList secret = {"username", "password", "user", "pass",  "pwd",
                                       "token",    "auth",     "key",  "apikey"};
    // Lowercased first, so "Token" matches too.
    return secret.contains(key.toLower());
}

} // namespace

QUrl address(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Tested before URL parsing, as a plain path has no scheme and would be refused below.
    if (trimmed.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(QFileInfo(trimmed).absoluteFilePath());
    QUrl url(trimmed, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file"))
        return url.isLocalFile() ? url : QUrl();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
        return url;
    return {};
}

QString withoutCredentials(const QString& text) {
    QUrl url = address(text);
    if (!url.isValid())
        return {};
    if (url.isLocalFile())
        return url.toLocalFile();
    url.setUserInfo(QString());
    QUrlQuery query(url);
    QUrlQuery kept;
    // Secret keys stay with an empty value: "username=a&type=m3u" becomes "username=&type=m3u".
    // Items are read encoded, so an escaped "&" in a value does not split it.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyEncoded))
        kept.addQueryItem(key, isSecretKey(key) ? QString() : value);
    url.setQuery(kept);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace SourceLink
