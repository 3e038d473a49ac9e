/*
 * Keeps a playlist's guide up to date and answers short programme lists from it. A refresh does
 * nothing while the stored guide is fresh; otherwise it takes the file from disk or the network,
 * has the store import it and writes a stamp with the time and address. shortGuide waits for a
 * refresh under way, matches the entry to a guide channel and reads what is on and coming. The two
 * share the cached match, which a successful import clears, and the future of the latest refresh.
 */
#include "services/guide/playlist_guide.h"

#include "models/guide_programme.h"
#include "models/source_link.h"
#include "services/async.h"
#include "services/guide/guide_files.h"
#include "services/xtream/xtream_transport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcPlaylistGuide, "ombrix.guide")

namespace {

bool writeParts(const QString& path, const QList<QByteArray>& parts) {
    // QSaveFile replaces the target only in commit, so returning early after a short write leaves
    // no partial file under that name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& part : parts)
        if (file.write(part) != part.size())
            return false;
    return file.commit();
}

} // namespace

struct PlaylistGuideSteps {
    // The address is taken by value because a coroutine keeps a reference parameter as a
    // reference, and the caller's string may be gone after the first suspension.
    static Async<void> refresh(PlaylistGuide& guide, QString address, bool force) {
        const QUrl url = SourceLink::address(address);
        if (!url.isValid())
            co_return;
        const auto [fetchedAt, from] = guide._stamp();
        const QDateTime now = guide._options.clock();
        // Skipping needs the same address, a valid stamp younger than maxAge and a database that
        // is still there. With a maxAge of one hour, a stamp 3599 seconds old still counts as
        // fresh and one of 3600 does not.
        if (!force && from == address && fetchedAt.isValid() &&
            fetchedAt.secsTo(now) < qint64(guide._options.maxAge.count()) &&
            QFileInfo::exists(GuideFiles::databaseIn(guide._folder)))
            co_return;
        QDir().mkpath(guide._folder);
        QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        const QString download = guide._folder + QLatin1String("/download.xml");
        if (path.isEmpty()) {
            XtreamReply reply = co_await XtreamTransport::fetch(
                guide._network, url, guide._options.limit, guide._options.maxBytes, &guide);
            if (!reply.answered || reply.status != 200 || reply.tooLarge) {
                qCWarning(lcPlaylistGuide) << "the guide could not be fetched";
                co_return;
            }
            const bool written =
                co_await QtConcurrent::run(writeParts, download, std::move(reply.parts));
            if (!written)
                co_return;
            path = download;
        }
        const GuideImportResult result = co_await guide._store.replaceFrom(path);
        // Removes the download whatever the import came to, and not path, which may be a local
        // file named by the address.
        QFile::remove(download);
        if (!result.replaced) {
            qCWarning(lcPlaylistGuide) << "the guide could not be read";
            co_return;
        }
        // The cached match holds the old guide's channels; the next shortGuide builds it again
        // from the new ones.
        guide._match.reset();
        // Written only after a successful import, so a failed attempt does not count as a fetch.
        // The first line is the time taken before the download began, the rest the address, as
        // _stamp reads them back.
        QSaveFile written(guide._stampPath());
        if (written.open(QIODevice::WriteOnly)) {
            written.write(now.toString(Qt::ISODate).toUtf8() + '\n' + address.toUtf8());
            written.commit();
        }
    }

    // Never fails: whatever went wrong leaves the guide in place.
    static Async<void> safeRefresh(PlaylistGuide& guide, QString address, bool force) {
        try {
            co_await refresh(guide, address, force);
        } catch (...) {
            qCWarning(lcPlaylistGuide) << "the guide refresh stopped";
        }
    }

    static Async<QList<EpgEntry>> shortGuide(PlaylistGuide& guide, PlaylistEntry entry,
                                             std::optional<double> shiftHours, int limit) {
        // Without this wait the answer could come from a guide that is about to be replaced.
        if (guide._refreshing)
            co_await *guide._refreshing;
        if (!guide._match) {
            const QList<GuideChannel> channels = co_await guide._store.channels();
            guide._match = std::make_shared<const GuideChannelMatch>(channels);
        }
        const QString channel = guide._match->channelFor(entry);
        if (channel.isEmpty())
            co_return QList<EpgEntry>();
        const qint64 now = guide._options.clock().toSecsSinceEpoch();
        const qint64 shift = GuideChannelMatch::shiftSeconds(entry, shiftHours);
        // The query goes by overlap, so starting at now includes the programme already running;
        // the end lies two days ahead.
        const QList<GuideProgramme> programmes =
            co_await guide._store.programmes(channel, now, now + 2 * 24 * 3600, shift);
        QList<EpgEntry> out;
        for (const GuideProgramme& programme : programmes) {
            if (programme.stop <= now)
                continue;
            out << programme.toEpgEntry();
            if (out.size() >= limit)
                break;
        }
        co_return out;
    }
};

// _folder has to be initialised before _store, which reads the member because the parameter has
// been moved from.
PlaylistGuide::PlaylistGuide(QString folder, QNetworkAccessManager* network,
                             PlaylistGuideOptions options, QObject* parent)
    : QObject(parent), _folder(std::move(folder)), _network(network), _options(std::move(options)),
      _store(_folder) {}

QString PlaylistGuide::_stampPath() const {
    return _folder + QLatin1String("/fetched");
}

std::pair<QDateTime, QString> PlaylistGuide::_stamp() const {
    QFile stamp(_stampPath());
    // Without a stamp the date is invalid, which refresh takes as nothing fetched yet.
    if (!stamp.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(stamp.readAll());
    return {QDateTime::fromString(text.section(QLatin1Char('\n'), 0, 0), Qt::ISODate),
            text.section(QLatin1Char('\n'), 1)};
}

QDateTime PlaylistGuide::fetchedAt() const {
    return _stamp().first;
}

QFuture<void> PlaylistGuide::refresh(const QString& address, bool force) {
    // One refresh runs at a time: a call during it gets the running one's future, and its own
    // address and force are not used.
    if (_refreshing && !_refreshing->isFinished())
        return *_refreshing;
    _refreshing = PlaylistGuideSteps::safeRefresh(*this, address, force).future();
    return *_refreshing;
}

QFuture<QList<EpgEntry>> PlaylistGuide::shortGuide(const PlaylistEntry& entry,
                                                   std::optional<double> playlistShiftHours,
                                                   int limit) {
    return PlaylistGuideSteps::shortGuide(*this, entry, playlistShiftHours, limit).future();
}
