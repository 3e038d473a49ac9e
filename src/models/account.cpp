/*
 * Holds one subscription and keeps its addresses in a form that can be compared as plain strings.
 * Fields from fromJson, copyWith or another caller pass through the Fields constructor, which
 * settles the kind, derives a playlist's links and server, and normalizes the addresses. toJson
 * writes a playlist's links without credentials, and the constructor restores the whole links from
 * the password when the object is read back.
 */
#include "models/account.h"

#include "models/json_read.h"
#include "models/source_link.h"

#include <QJsonArray>
#include <QUrl>

using namespace JsonRead;

namespace {

// A playlist's password is its two whole links, so the credential store keeps whatever
// credentials they hold; a line break never occurs in a link.
QString joinedLinks(const QString& playlist, const QString& guide) {
    return guide.isEmpty() ? playlist : playlist + QLatin1Char('\n') + guide;
}

} // namespace

// The order matters: the kind is settled first, then a playlist's server is derived from its link,
// and only then are the addresses normalized. A kind other than "m3u", even an empty one, becomes
// "xtream".
Account::Account(Fields fields) : _f(std::move(fields)) {
    if (_f.kind != kM3u)
        _f.kind = kXtream;
    if (_f.kind == kM3u) {
        // A password that is present wins over the playlist and guide fields, since those may have
        // been stored without their credentials. Its first line is the playlist, its second the
        // guide, empty when there is no second line.
        if (!_f.password.isEmpty()) {
            _f.playlist = _f.password.section(QLatin1Char('\n'), 0, 0);
            _f.guide = _f.password.section(QLatin1Char('\n'), 1, 1);
        }
        _f.playlist = _f.playlist.trimmed();
        _f.guide = _f.guide.trimmed();
        // Written back after trimming, so the password and the two links agree; this also fills
        // the password when only the links were given.
        if (!_f.playlist.isEmpty())
            _f.password = joinedLinks(_f.playlist, _f.guide);
        const QUrl link = SourceLink::address(_f.playlist);
        _f.server = link.isLocalFile() || !link.isValid() ? QString() : _f.playlist;
        _f.username.clear();
    }
    _f.server = normalizeServer(_f.server);
    _f.primary = _f.primary.isEmpty() ? QString() : normalizeServer(_f.primary);
    QStringList backups;
    backups.reserve(_f.backups.size());
    // Blank backups are dropped, but repeats stay in the list; servers() filters those out.
    for (const QString& backup : std::as_const(_f.backups)) {
        const QString trimmed = backup.trimmed();
        if (!trimmed.isEmpty())
            backups.append(normalizeServer(trimmed));
    }
    _f.backups = backups;
}

QString Account::mainServer() const {
    return _f.primary.isEmpty() ? _f.server : _f.primary;
}

QStringList Account::servers() const {
    QStringList out{mainServer()};
    for (const QString& backup : _f.backups)
        if (!out.contains(backup))
            out.append(backup);
    return out;
}

bool Account::sameServers(const Account& other) const {
    return mainServer() == other.mainServer() && _f.backups == other._f.backups;
}

Account Account::copyWith(const QString& primary, const QString& server,
                          const std::optional<QStringList>& backups) const {
    // The constructor runs again on the copy, so new addresses are normalized too. For a playlist
    // it derives the server from the link again, whatever server is passed.
    Fields f = _f;
    f.primary = primary;
    f.server = server;
    if (backups)
        f.backups = *backups;
    return Account(std::move(f));
}

QString Account::normalizeServer(const QString& text) {
    QString s = text.trimmed();
    if (s.isEmpty())
        return s;
    // TV keyboards capitalise the first letter: "Http://" is a scheme, not a host.
    const qsizetype schemeEnd = s.indexOf(QLatin1String("://"));
    const QString given = schemeEnd > 0 ? s.left(schemeEnd).toLower() : QString();
    if (given == QLatin1String("http") || given == QLatin1String("https"))
        s.replace(0, schemeEnd, given);
    else
        s.prepend(QLatin1String("http://"));
    const QUrl url(s, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        while (s.endsWith(QLatin1Char('/')))
            s.chop(1);
        return s;
    }
    const QString scheme = url.scheme(); // lower case, and http or https by the step above
    QString host = url.host();           // lower case
    // QUrl gives an IPv6 host without brackets, and its colons would then run into the port: [::1]
    // with port 8080 must stay [::1]:8080.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // an IPv6 address keeps its brackets
    QString out = scheme + QLatin1String("://") + host;
    const int port = url.port();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (port >= 0 && port != defaultPort)
        out += QLatin1Char(':') + QString::number(port);
    return out;
}

Account Account::fromJson(const QJsonObject& json) {
    Fields f;
    f.id = textOf(json.value(QLatin1String("id")));
    f.name = textOf(json.value(QLatin1String("name")));
    f.server = textOf(json.value(QLatin1String("server")));
    f.username = textOf(json.value(QLatin1String("username")));
    f.password = textOf(json.value(QLatin1String("password")));
    f.dnsId = intOf(json.value(QLatin1String("dnsId")));
    f.fromPanel = isTrue(json.value(QLatin1String("fromPanel")));
    f.rid = intOf(json.value(QLatin1String("rid")));
    f.primary = textOf(json.value(QLatin1String("primary")));
    f.kind = textOf(json.value(QLatin1String("kind")));
    f.playlist = textOf(json.value(QLatin1String("playlist")));
    f.guide = textOf(json.value(QLatin1String("guide")));
    const QJsonValue backups = json.value(QLatin1String("backups"));
    if (backups.isArray())
        for (const QJsonValue& backup : backups.toArray())
            f.backups.append(textOf(backup));
    return Account(std::move(f));
}

QJsonObject Account::toJson() const {
    auto optionalNumber = [](const std::optional<qint64>& n) {
        return n ? QJsonValue(*n) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject json{
        {QLatin1String("id"), _f.id},
        {QLatin1String("name"), _f.name},
        {QLatin1String("server"), _f.server},
        {QLatin1String("username"), _f.username},
        {QLatin1String("password"), _f.password},
        {QLatin1String("dnsId"), optionalNumber(_f.dnsId)},
        {QLatin1String("fromPanel"), _f.fromPanel},
        {QLatin1String("rid"), optionalNumber(_f.rid)},
    };
    if (!_f.primary.isEmpty())
        json.insert(QLatin1String("primary"), _f.primary);
    if (isPlaylist()) {
        // What the settings may hold; the whole links travel as the password.
        json.insert(QLatin1String("kind"), _f.kind);
        json.insert(QLatin1String("playlist"), SourceLink::withoutCredentials(_f.playlist));
        if (!_f.guide.isEmpty())
            json.insert(QLatin1String("guide"), SourceLink::withoutCredentials(_f.guide));
    }
    if (!_f.backups.isEmpty())
        json.insert(QLatin1String("backups"), QJsonArray::fromStringList(_f.backups));
    return json;
}

bool Account::operator==(const Account& other) const {
    // Compares every field, including the identity and the order of the backups; sameServers is
    // the narrower test for addresses alone.
    return _f.id == other._f.id && _f.name == other._f.name && _f.server == other._f.server &&
           _f.username == other._f.username && _f.password == other._f.password &&
           _f.dnsId == other._f.dnsId && _f.fromPanel == other._f.fromPanel &&
           _f.rid == other._f.rid && _f.primary == other._f.primary &&
           _f.backups == other._f.backups && _f.kind == other._f.kind &&
           _f.playlist == other._f.playlist && _f.guide == other._f.guide;
}
