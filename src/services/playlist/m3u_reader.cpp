#include "services/playlist/m3u_reader.h"

#include "services/playlist/m3u_limits.h"
#include "services/playlist/playlist_ids.h"
#include "services/playlist/playlist_kind.h"

#include <QVarLengthArray>

#include <cstring>

namespace {

constexpr qsizetype kMaxRememberedGroups = 20000;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView v) {
    qsizetype b = 0, e = v.size();
    while (b < e && isSpace(v[b]))
        ++b;
    while (e > b && isSpace(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

bool startsWithNoCase(QByteArrayView v, QByteArrayView prefix) {
    return v.size() >= prefix.size() &&
           qstrnicmp(v.data(), prefix.data(), size_t(prefix.size())) == 0;
}

bool equalsNoCase(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && qstrnicmp(a.data(), b.data(), size_t(a.size())) == 0;
}

bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

// An attribute as written; `value` absent when it could not be read.
struct Attribute {
    QByteArrayView key;
    std::optional<QByteArrayView> value;
};

// The key="value" pairs of an #EXTINF or #EXTM3U line and the title after them.
struct InfoLine {
    QVarLengthArray<Attribute, 16> attributes;
    std::optional<QByteArrayView> title;
};

// Does a key="value" (or key='value') attribute start at `at`, after any spaces?
bool attributeFollows(QByteArrayView v, qsizetype at) {
    const qsizetype n = v.size();
    while (at < n && isSpace(v[at]))
        ++at;
    const qsizetype keyStart = at;
    while (at < n && isKeyChar(v[at]))
        ++at;
    return at > keyStart && at + 1 < n && v[at] == '=' && (v[at + 1] == '"' || v[at + 1] == '\'');
}

InfoLine parseInfo(QByteArrayView v) {
    InfoLine out;
    const qsizetype n = v.size();
    qsizetype p = 0;
    while (p < n) {
        while (p < n && isSpace(v[p]))
            ++p;
        if (p >= n)
            break;
        if (v[p] == ',') {
            if (attributeFollows(v, p + 1)) {
                ++p;
                continue;
            }
            out.title = trimmed(v.sliced(p + 1));
            break;
        }
        const qsizetype keyStart = p;
        while (p < n && v[p] != '=' && v[p] != ',' && !isSpace(v[p]))
            ++p;
        const QByteArrayView key = v.sliced(keyStart, p - keyStart);
        if (p >= n || v[p] != '=')
            continue; // a word that is no attribute
        ++p;
        if (p < n && (v[p] == '"' || v[p] == '\'')) {
            const char quote = v[p];
            const char* start = v.data() + p + 1;
            const void* close = std::memchr(start, quote, size_t(n - p - 1));
            if (!close) {
                // Unterminated: the value is lost; a title may still follow its last comma.
                out.attributes.append({key, std::nullopt});
                const QByteArrayView rest = v.sliced(p + 1);
                if (const qsizetype comma = rest.lastIndexOf(','); comma >= 0)
                    out.title = trimmed(rest.sliced(comma + 1));
                break;
            }
            const qsizetype end = static_cast<const char*>(close) - v.data();
            out.attributes.append({key, v.sliced(p + 1, end - p - 1)});
            p = end + 1;
        } else {
            const qsizetype valueStart = p;
            while (p < n && v[p] != ',' && !isSpace(v[p]))
                ++p;
            out.attributes.append({key, v.sliced(valueStart, p - valueStart)});
        }
    }
    return out;
}

QString textOf(QByteArrayView v) {
    if (v.size() > M3uLimits::kMaxValueBytes)
        return {};
    return QString::fromUtf8(trimmed(v));
}

std::optional<double> shiftOf(QByteArrayView v) {
    bool ok = false;
    const double hours = QByteArray::fromRawData(v.data(), v.size()).trimmed().toDouble(&ok);
    if (!ok || hours < -M3uLimits::kMaxShiftHours || hours > M3uLimits::kMaxShiftHours)
        return std::nullopt;
    return hours;
}

std::optional<int> boundedInt(QByteArrayView v, int min, int max) {
    bool ok = false;
    const qlonglong n = QByteArray::fromRawData(v.data(), v.size()).trimmed().toLongLong(&ok);
    if (!ok || n < min || n > max)
        return std::nullopt;
    return int(n);
}

bool isWebAddress(QByteArrayView v) {
    return startsWithNoCase(v, "http://") || startsWithNoCase(v, "https://");
}

bool hasControl(QByteArrayView v) {
    for (const char c : v)
        if (quint8(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

// A scheme before any slash, question mark or hash: "file:", "data:", "C:"…
bool hasScheme(QByteArrayView v) {
    if (v.isEmpty() || !((v[0] >= 'a' && v[0] <= 'z') || (v[0] >= 'A' && v[0] <= 'Z')))
        return false;
    for (const char c : v) {
        if (c == ':')
            return true;
        if (!(isKeyChar(c) || c == '+'))
            return false;
    }
    return false;
}

QString fileNameOf(const QString& url) {
    QStringView path = url;
    if (const qsizetype q = path.indexOf(u'?'); q >= 0)
        path = path.first(q);
    while (path.endsWith(u'/'))
        path.chop(1);
    return QUrl::fromPercentEncoding(path.sliced(path.lastIndexOf(u'/') + 1).toUtf8());
}

} // namespace

M3uReader::M3uReader(QUrl playlistAddress, qint64 expectedBytes)
    : _base(std::move(playlistAddress)) {
    // About 250 bytes an entry in the playlists of large providers.
    const qsizetype entries =
        qsizetype(qBound<qint64>(0, expectedBytes / 250, M3uLimits::kMaxEntries));
    _result.entries.reserve(entries);
    _urlHashes.reserve(entries);
    const QString scheme = _base.scheme().toLower();
    _baseIsWeb = _base.isValid() && (scheme == u"http" || scheme == u"https");
}

M3uPlaylist M3uReader::read(QByteArrayView text, const QUrl& playlistAddress) {
    M3uReader reader(playlistAddress);
    reader.feed(text);
    return reader.finish();
}

void M3uReader::feed(QByteArrayView chunk) {
    if (_stopped())
        return;
    if (_bytes + chunk.size() > M3uLimits::kMaxTotalBytes) {
        chunk = chunk.first(qMax<qint64>(0, M3uLimits::kMaxTotalBytes - _bytes));
        _result.cutShort = true; // once this last part is read
    }
    _bytes += chunk.size();
    const qsizetype n = chunk.size();
    qsizetype pos = 0;
    while (pos < n && !(_result.entries.size() >= M3uLimits::kMaxEntries)) {
        const void* found = std::memchr(chunk.data() + pos, '\n', size_t(n - pos));
        if (!found) {
            if (!_skippingLongLine) {
                if (_partial.size() + (n - pos) > M3uLimits::kMaxLineBytes) {
                    _partial.clear();
                    _skippingLongLine = true;
                } else {
                    _partial.append(chunk.sliced(pos));
                }
            }
            break;
        }
        const qsizetype nl = static_cast<const char*>(found) - chunk.data();
        const QByteArrayView piece = chunk.sliced(pos, nl - pos);
        if (_skippingLongLine) {
            _skippingLongLine = false;
        } else if (!_partial.isEmpty()) {
            if (_partial.size() + piece.size() <= M3uLimits::kMaxLineBytes) {
                _partial.append(piece);
                _line(_partial);
            }
            _partial.clear();
        } else if (piece.size() <= M3uLimits::kMaxLineBytes) {
            _line(piece);
        }
        pos = nl + 1;
    }
    if (_result.entries.size() >= M3uLimits::kMaxEntries && pos < n)
        _result.cutShort = true;
}

M3uPlaylist M3uReader::finish() {
    if (!_partial.isEmpty() && !_skippingLongLine && !_result.cutShort)
        _line(_partial);
    _partial.clear();
    PlaylistIds::assign(_result.entries, _urlHashes);
    return std::move(_result);
}

void M3uReader::_line(QByteArrayView line) {
    if (_first && line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    line = trimmed(line);
    if (line.isEmpty())
        return;
    const bool first = std::exchange(_first, false);
    if (line[0] != '#') {
        _address(line);
        return;
    }
    if (startsWithNoCase(line, "#EXTINF:")) {
        _info(line.sliced(8));
    } else if (startsWithNoCase(line, "#EXTM3U")) {
        _result.sawHeader = _result.sawHeader || first;
        _header(line.sliced(7));
    } else if (startsWithNoCase(line, "#EXTGRP:")) {
        _pending.extGroup = textOf(line.sliced(8));
    } else if (startsWithNoCase(line, "#EXTVLCOPT:")) {
        _option(line.sliced(11));
    } else if (startsWithNoCase(line, "#KODIPROP:")) {
        const QByteArrayView prop = trimmed(line.sliced(10));
        if (prop.contains('=') && _pending.entry.kodiProps.size() < M3uLimits::kMaxKodiProps)
            _pending.entry.kodiProps.append(textOf(prop));
    }
    // Any other comment or tag says nothing we use.
}

void M3uReader::_header(QByteArrayView rest) {
    for (const Attribute& a : parseInfo(rest).attributes) {
        if (!a.value)
            continue;
        if (equalsNoCase(a.key, "x-tvg-url") || equalsNoCase(a.key, "url-tvg")) {
            for (const QByteArray& part : a.value->toByteArray().split(',')) {
                const QByteArrayView address = trimmed(part);
                if (isWebAddress(address) && !hasControl(address) &&
                    address.size() <= M3uLimits::kMaxValueBytes) {
                    const QString text = QString::fromUtf8(address);
                    if (!_result.guideAddresses.contains(text))
                        _result.guideAddresses.append(text);
                }
            }
        } else if (equalsNoCase(a.key, "tvg-shift")) {
            _result.tvgShiftHours = shiftOf(*a.value);
        }
    }
}

QString M3uReader::_shared(QByteArrayView value, Recent& recent) {
    // Groups, catch-up modes and names that repeat the title come again and again: the same
    // text is shared rather than made anew.
    if (value.size() > M3uLimits::kMaxValueBytes)
        return {};
    value = trimmed(value);
    const QUtf8StringView utf8(value.data(), value.size());
    if (!recent.text.isNull() && QAnyStringView::equal(utf8, recent.text))
        return recent.text;
    recent.text = QString::fromUtf8(value);
    return recent.text;
}

void M3uReader::_info(QByteArrayView rest) {
    PlaylistEntry& e = _pending.entry;
    // Options seen since the last entry stay; a second #EXTINF replaces the first one's fields.
    const QStringList props = e.kodiProps;
    const QString userAgent = e.userAgent, referrer = e.referrer;
    e = PlaylistEntry{};
    e.kodiProps = props;
    e.userAgent = userAgent;
    e.referrer = referrer;
    _pending.hasInfo = true;

    qsizetype p = 0;
    while (p < rest.size() && isSpace(rest[p]))
        ++p;
    const qsizetype durationStart = p;
    while (p < rest.size() && rest[p] != ',' && !isSpace(rest[p]))
        ++p;
    if (p > durationStart) {
        bool ok = false;
        const double seconds =
            QByteArray::fromRawData(rest.data() + durationStart, p - durationStart).toDouble(&ok);
        e.durationSeconds = ok && seconds >= 0 && seconds < 1e9 ? qint64(seconds) : -1;
    }
    const InfoLine info = parseInfo(rest.sliced(p));
    if (info.title)
        e.title = _shared(*info.title, _recentTitle);
    for (const Attribute& a : info.attributes) {
        if (!a.value)
            continue;
        const QByteArrayView k = a.key;
        const QByteArrayView v = *a.value;
        if (equalsNoCase(k, "tvg-id"))
            e.tvgId = textOf(v);
        else if (equalsNoCase(k, "tvg-name"))
            e.tvgName = _shared(v, _recentTitle);
        else if (equalsNoCase(k, "tvg-logo") || equalsNoCase(k, "logo")) {
            const QByteArrayView logo = trimmed(v);
            e.logo = isWebAddress(logo) && !hasControl(logo) ? textOf(logo) : QString();
        } else if (equalsNoCase(k, "group-title"))
            e.group = textOf(v);
        else if (equalsNoCase(k, "tvg-chno"))
            e.channelNumber = boundedInt(v, 0, 1'000'000'000);
        else if (equalsNoCase(k, "tvg-shift"))
            e.tvgShiftHours = shiftOf(v);
        else if (equalsNoCase(k, "catchup"))
            e.catchup = _shared(v, _recentCatchup).toLower();
        else if (equalsNoCase(k, "catchup-days"))
            e.catchupDays = boundedInt(v, 0, M3uLimits::kMaxCatchupDays);
        else if (equalsNoCase(k, "catchup-source"))
            e.catchupSource = textOf(v);
    }
}

void M3uReader::_option(QByteArrayView rest) {
    rest = trimmed(rest);
    const qsizetype eq = rest.indexOf('=');
    if (eq <= 0)
        return;
    const QByteArrayView key = trimmed(rest.first(eq));
    const QString value = textOf(rest.sliced(eq + 1));
    if (equalsNoCase(key, "http-user-agent"))
        _pending.entry.userAgent = value;
    else if (equalsNoCase(key, "http-referrer") || equalsNoCase(key, "http-referer"))
        _pending.entry.referrer = value;
}

void M3uReader::_address(QByteArrayView line) {
    Pending pending = std::exchange(_pending, Pending{});
    if (hasControl(line) || line.size() > M3uLimits::kMaxValueBytes)
        return;
    QString url;
    quint64 urlHash = 0;
    if (isWebAddress(line)) {
        url = QString::fromUtf8(line);
        urlHash = PlaylistIds::stableHash(line);
    } else if (!hasScheme(line) && _baseIsWeb) {
        const QUrl resolved = _base.resolved(QUrl(QString::fromUtf8(line)));
        const QString scheme = resolved.scheme().toLower();
        if (resolved.isValid() && (scheme == u"http" || scheme == u"https")) {
            url = resolved.toString();
            urlHash = PlaylistIds::stableHash(url.toUtf8());
        }
    }
    if (url.isEmpty())
        return;
    PlaylistEntry& e = pending.entry;
    e.url = std::move(url);
    if (e.group.isEmpty())
        e.group = pending.extGroup;
    if (e.title.isEmpty())
        e.title = !e.tvgName.isEmpty() ? e.tvgName : fileNameOf(e.url);
    // A group's words are worked out once.
    auto words = _groupWords.constFind(e.group);
    if (words == _groupWords.cend()) {
        if (_groupWords.size() >= kMaxRememberedGroups)
            _groupWords.clear();
        words = _groupWords.insert(e.group, PlaylistKinds::wordsOf(e.group));
    }
    e.kind = PlaylistKinds::of(e.url, *words, e.title);
    _result.entries.append(std::move(e));
    _urlHashes.append(urlHash);
}
