/*
 * Builds the address from which a playlist channel's past programme can be played. address() first
 * rejects bad times, then fills a template that stands alone, and only after that requires the
 * channel's own address to be a web address, since the remaining kinds are built from it. Each
 * result passes through CatchupTemplate::webAddress, so a failure at any step comes out as an
 * empty text. No state is kept between calls.
 */
#include "services/catchup/m3u_catchup.h"

#include "services/catchup/catchup_template.h"
#include "services/catchup/catchup_window.h"
#include "services/catchup/xtream_catchup.h"

#include <QStringList>

namespace {

QString filled(const QString& text, const CatchupTimes& times) {
    const auto out = CatchupTemplate::fill(text, times);
    return out ? CatchupTemplate::webAddress(*out) : QString();
}

QString flussonic(const QUrl& channel, const CatchupTimes& times) {
    // Taken encoded and put back below in strict mode, so that escapes already in the path, such
    // as %20, are neither decoded nor escaped twice.
    QString path = channel.path(QUrl::FullyEncoded);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const QString last = path.mid(slash + 1);
    const QString start = QString::number(times.start.toSecsSinceEpoch());
    QString file;
    // With a start of 1700000000 and an end of 1700003600, "mpegts" becomes
    // "timeshift_abs-1700000000.ts" and "index.m3u8" becomes "index-1700000000-3600.m3u8". A bare
    // ".m3u8" has no name in front and is refused.
    if (last == QLatin1String("mpegts")) {
        file = QLatin1String("timeshift_abs-") + start + QLatin1String(".ts");
    } else if (last.endsWith(QLatin1String(".m3u8")) && last.size() > 5) {
        const qint64 duration = times.end.toSecsSinceEpoch() - times.start.toSecsSinceEpoch();
        file = last.chopped(5) + QLatin1Char('-') + start + QLatin1Char('-') +
               QString::number(duration) + QLatin1String(".m3u8");
    } else {
        return {};
    }
    QUrl url = channel;
    url.setPath(path.left(slash + 1) + file, QUrl::StrictMode);
    return CatchupTemplate::webAddress(url.toString(QUrl::FullyEncoded));
}

QString xtream(const QUrl& channel, const CatchupTimes& times) {
    QStringList path = channel.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    // The path's leading slash makes an empty first element when split.
    if (!path.isEmpty() && path.first().isEmpty())
        path.removeFirst();
    // Dropped only from four segments: in "/live/secret/12.ts" the word is the user.
    if (path.size() == 4 && path.first() == QLatin1String("live"))
        path.removeFirst();
    if (path.size() != 3 || path[0].isEmpty() || path[1].isEmpty())
        return {};
    // Decoded because timeshiftFile encodes the id again; user and password stay encoded and are
    // copied as they are. An id left empty, as from ".ts", makes timeshiftFile return nothing.
    const QString id = QUrl::fromPercentEncoding(path[2].section(QLatin1Char('.'), 0, 0).toUtf8());
    const QString file = XtreamCatchup::timeshiftFile(id, times.start, times.end, times.zone);
    if (file.isEmpty())
        return {};
    QUrl origin = channel;
    origin.setPath(QString());
    origin.setQuery(QString());
    origin.setFragment(QString());
    return CatchupTemplate::webAddress(origin.toString(QUrl::FullyEncoded) +
                                       QLatin1String("/timeshift/") + path[0] + QLatin1Char('/') +
                                       path[1] + QLatin1Char('/') + file);
}

} // namespace

namespace M3uCatchup {

bool isPlayable(const CatchupSource& source, const QDateTime& start, const QDateTime& end,
                const QDateTime& now) {
    return CatchupWindow::isPlayable(source.days, start, end, now);
}

QString address(const CatchupSource& source, const QDateTime& start, const QDateTime& end,
                const QDateTime& now, const QTimeZone& zone) {
    const CatchupTimes times{start, end, now, zone};
    if (!times.isValid())
        return {};
    const QString kind = source.kind.trimmed().toLower();
    const QString& text = source.sourceTemplate;
    const QString channel = source.channelUrl.toString(QUrl::FullyEncoded);
    const bool derived = kind == QLatin1String("flussonic") || kind == QLatin1String("fs") ||
                         kind == QLatin1String("xc");
    // Decided before the channel's address is looked at, so a full template works even when that
    // address is no web address.
    if (kind == QLatin1String("default") || (kind.isEmpty() && !text.isEmpty()) ||
        (derived && !text.isEmpty()))
        return text.isEmpty() ? QString() : filled(text, times);
    if (CatchupTemplate::webAddress(channel).isEmpty())
        return {};
    if (kind == QLatin1String("append"))
        return text.isEmpty() ? QString() : filled(channel + text, times);
    if (kind == QLatin1String("shift")) {
        const QLatin1Char join(source.channelUrl.hasQuery() ? '&' : '?');
        return filled(channel + join + QLatin1String("utc={utc}&lutc={lutc}"), times);
    }
    if (kind == QLatin1String("xc"))
        return xtream(source.channelUrl, times);
    // Only "flussonic" and "fs" get this far, as "xc" has returned above.
    if (derived)
        return flussonic(source.channelUrl, times);
    return {};
}

} // namespace M3uCatchup
