/*
 * Reads a playlist account once and answers every browse question from that one read. playlist()
 * starts the read or hands out the future kept in `_pending`; readOnce() fetches the body or opens
 * the file, and a worker thread parses it and builds the catalogue. The asynchronous answers wait
 * for that future and pick their part from it, while the address lookups use loaded() and find
 * nothing until the read is done. When a read succeeds, the guide is refreshed too, from the
 * account's link or the playlist's own.
 */
#include "services/playlist/playlist_client.h"

#include "models/source_link.h"
#include "services/async.h"
#include "services/files/safe_file_name.h"
#include "services/playlist/m3u_reader.h"
#include "services/xtream/xtream_exception.h"
#include "services/xtream/xtream_transport.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QtConcurrent>

namespace {

// The header flag travels beside the read because only readOnce() needs it, to choose the error
// for a playlist without entries.
struct Outcome {
    std::shared_ptr<const PlaylistRead> read;
    bool sawHeader = false;
};

// Taken by value so that the entries can be moved into the catalogue instead of copied.
Outcome recordsOf(M3uPlaylist playlist) {
    auto read = std::make_shared<PlaylistRead>();
    read->guideAddresses = playlist.guideAddresses;
    read->tvgShiftHours = playlist.tvgShiftHours;
    read->cutShort = playlist.cutShort;
    const bool sawHeader = playlist.sawHeader;
    read->catalogue = PlaylistCatalogue::of(std::move(playlist.entries));
    return {std::move(read), sawHeader};
}

// On a worker: the body as it arrived, read and made into records.
Outcome readParts(const QList<QByteArray>& parts, const QUrl& address) {
    // The sum only tells the reader how much room to reserve.
    qint64 size = 0;
    for (const QByteArray& part : parts)
        size += part.size();
    M3uReader reader(address, size);
    for (const QByteArray& part : parts)
        reader.feed(part);
    return recordsOf(reader.finish());
}

// On a worker. A file that cannot be opened is as unreachable as a server that does not answer.
Outcome readFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XtreamException(PlaylistClient::unreachable);
    // Checked before reading, so an oversized file costs no memory.
    if (file.size() > maxBytes)
        throw XtreamException(PlaylistClient::tooLarge);
    M3uReader reader(QUrl::fromLocalFile(path), file.size());
    while (!file.atEnd()) {
        // An empty chunk before the end means that reading failed; leaving the loop keeps it from
        // spinning.
        const QByteArray chunk = file.read(256 * 1024);
        if (chunk.isEmpty())
            break;
        reader.feed(chunk);
    }
    return recordsOf(reader.finish());
}

} // namespace

// A network manager from the options is only borrowed; one made here is a child of this object and
// goes with it.
PlaylistClient::PlaylistClient(Account account, PlaylistClientOptions options, QObject* parent)
    : QObject(parent), _account(std::move(account)), _options(options),
      _network(options.network ? options.network : new QNetworkAccessManager(this)) {
    // Each account gets its own folder, named from its id. Without a root `_guide` stays null,
    // which its users have to test.
    if (!_options.guidesRoot.isEmpty())
        _guide = new PlaylistGuide(_options.guidesRoot + QLatin1Char('/') +
                                       SafeFileName::fromId(_account.id()),
                                   _network, _options.guide, this);
}

PlaylistClient::~PlaylistClient() = default;

std::shared_ptr<const PlaylistRead> PlaylistClient::loaded() const {
    // A failed read is finished too but holds no result, so both tests are needed: result() then
    // neither blocks nor throws.
    if (_pending && _pending->isFinished() && _pending->resultCount() > 0)
        return _pending->result();
    return nullptr;
}

// Callers that come while a read is running share its future, so there is one download, not
// several.
QFuture<std::shared_ptr<const PlaylistRead>> PlaylistClient::playlist() {
    // A read that failed is not kept.
    if (!_pending || (_pending->isFinished() && _pending->resultCount() == 0))
        _pending = _read();
    return *_pending;
}

void PlaylistClient::clearCache() {
    // Only the client's own handle is dropped: futures and reads already handed out stay valid.
    _pending.reset();
}

namespace {

// `url` and `options` are taken by value because the coroutine still uses them after the caller
// has returned.
Async<std::shared_ptr<const PlaylistRead>> readOnce(PlaylistClient* client, QUrl url,
                                                    PlaylistClientOptions options,
                                                    QNetworkAccessManager* network) {
    if (!url.isValid())
        throw XtreamException(PlaylistClient::unreachable);
    QFuture<Outcome> reading;
    // Either way the parsing runs on a worker, so a large playlist does not hold up the calling
    // thread.
    if (url.isLocalFile()) {
        reading = QtConcurrent::run(readFile, url.toLocalFile(), options.maxBytes);
    } else {
        const XtreamReply reply =
            co_await XtreamTransport::fetch(network, url, options.limit, options.maxBytes, client);
        // Tested before the status, so that an oversized body is reported as such and not as
        // unreachable.
        if (reply.tooLarge)
            throw XtreamException(PlaylistClient::tooLarge);
        if (!reply.answered || reply.status != 200)
            throw XtreamException(PlaylistClient::unreachable);
        reading = QtConcurrent::run(readParts, reply.parts, url);
    }
    const Outcome outcome = co_await reading;
    // With a header it is a playlist that holds nothing; without one the text was probably no
    // playlist at all.
    if (outcome.read->catalogue.entries.isEmpty())
        throw XtreamException(outcome.sawHeader ? PlaylistClient::empty
                                                : PlaylistClient::notPlaylist);
    co_return outcome.read;
}

} // namespace

QFuture<std::shared_ptr<const PlaylistRead>> PlaylistClient::_read() {
    // playlist() has to store the returned future: guideAddress() below sees the playlist's own
    // guide link only through loaded().
    auto future =
        readOnce(this, SourceLink::address(_account.playlist()), _options, _network).future();
    // The guide follows in the background, when it is due.
    whenFinished(this, future, [this](QFuture<std::shared_ptr<const PlaylistRead>> done) {
        if (_guide && done.resultCount() > 0)
            _guide->refresh(guideAddress());
    });
    return future;
}

QString PlaylistClient::guideAddress() const {
    if (!_account.guide().isEmpty())
        return _account.guide();
    // The account's link needs no playlist. Without it the answer is empty until the playlist is
    // read, or when it lists no guide.
    const auto read = loaded();
    return read ? read->guideAddresses.value(0) : QString();
}

// Does not start a playlist read itself; without a guide the returned future is already finished.
QFuture<void> PlaylistClient::refreshGuide() {
    if (!_guide)
        return QtFuture::makeReadyFuture();
    return _guide->refresh(guideAddress(), true);
}

namespace {

// Bound to the client: answers of a client that went never arrive.
template <class T, class Pick> Async<T> picked(PlaylistClient& client, Pick pick) {
    // The local shared pointer keeps the read alive while `pick` runs, even if clearCache() is
    // called meanwhile.
    const auto read = co_await client.playlist();
    co_return T(pick(*read));
}

} // namespace

// Once read, the answer is finished at once (the coroutine does not wait); a failure of `pick`
// fails it like any other.
template <class T, class Pick> QFuture<T> PlaylistClient::_from(Pick pick) {
    // Defined here and not in the header, so it can be used only in this file, below this point.
    return picked<T>(*this, std::move(pick)).future();
}

QFuture<QList<Category>> PlaylistClient::liveCategories() {
    return _from<QList<Category>>([](const PlaylistRead& r) { return r.catalogue.liveCategories; });
}

QFuture<QList<Category>> PlaylistClient::vodCategories() {
    return _from<QList<Category>>(
        [](const PlaylistRead& r) { return r.catalogue.movieCategories; });
}

QFuture<QList<Category>> PlaylistClient::seriesCategories() {
    return _from<QList<Category>>(
        [](const PlaylistRead& r) { return r.catalogue.seriesCategories; });
}

// The indexes are built anew on each call; nothing here keeps them.
QFuture<LiveCatalogue> PlaylistClient::liveCatalogue() {
    return _from<LiveCatalogue>([](const PlaylistRead& r) { return r.catalogue.liveCatalogue(); });
}

QFuture<VodCatalogue> PlaylistClient::vodCatalogue() {
    return _from<VodCatalogue>([](const PlaylistRead& r) { return r.catalogue.movieCatalogue(); });
}

QFuture<SeriesCatalogue> PlaylistClient::seriesCatalogue() {
    return _from<SeriesCatalogue>(
        [](const PlaylistRead& r) { return r.catalogue.seriesCatalogue(); });
}

// Answers at once from what is loaded and never starts a read.
QString PlaylistClient::entryUrl(const QString& entryId) const {
    const auto read = loaded();
    if (!read)
        return {};
    const PlaylistEntry* entry = read->catalogue.entry(entryId);
    return entry ? entry->url : QString();
}

QString PlaylistClient::liveUrl(const QString& streamId, const QString&) const {
    return entryUrl(streamId);
}

QString PlaylistClient::movieUrl(const QString& streamId, const QString&) const {
    return entryUrl(streamId);
}

QString PlaylistClient::episodeUrl(const QString& episodeId, const QString&) const {
    return entryUrl(episodeId);
}

// An unknown id gives a blank VodInfo, not a failure as in seriesInfo(). The id is captured by
// value because the lambda may run after the caller has returned.
QFuture<VodInfo> PlaylistClient::vodInfo(const QString& vodId) {
    return _from<VodInfo>([vodId](const PlaylistRead& r) {
        VodInfo info;
        if (const PlaylistEntry* entry = r.catalogue.entry(vodId))
            info.image = entry->logo;
        return info;
    });
}

QFuture<SeriesInfo> PlaylistClient::seriesInfo(const QString& seriesId) {
    return _from<SeriesInfo>([seriesId](const PlaylistRead& r) {
        const auto it = r.catalogue.seriesDetails.constFind(seriesId);
        // A series id from before a refresh that regrouped the playlist.
        if (it == r.catalogue.seriesDetails.constEnd())
            throw XtreamException(XtreamException::connectionError);
        return *it;
    });
}

namespace {

Async<QList<EpgEntry>> guideOf(PlaylistClient& client, QString streamId, int limit) {
    // `entry` points into this read, which the coroutine holds across the waits below, so clearing
    // the cache cannot leave it dangling.
    const auto read = co_await client.playlist();
    const PlaylistEntry* entry = read->catalogue.entry(streamId);
    if (!entry || !client.guide())
        co_return QList<EpgEntry>();
    // The guide is read only once it is in place: a refresh that is due or running comes first.
    co_await client.guide()->refresh(client.guideAddress());
    co_return co_await client.guide()->shortGuide(*entry, read->tvgShiftHours, limit);
}

// Never fails, as the Xtream short guide does not.
Async<QList<EpgEntry>> guideOrNone(PlaylistClient& client, QString streamId, int limit) {
    try {
        // Awaited inside the try: a future handed on unawaited would carry its failure past the
        // catch.
        co_return co_await guideOf(client, streamId, limit);
    } catch (...) {
        co_return QList<EpgEntry>();
    }
}

} // namespace

QFuture<QList<EpgEntry>> PlaylistClient::shortEpg(const QString& streamId, int limit) {
    return guideOrNone(*this, streamId, limit).future();
}
