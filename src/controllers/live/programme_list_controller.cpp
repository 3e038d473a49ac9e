/*
 * Turns a stream id into one day of programmes and decides what selecting a programme does. A
 * change of session, guide or stream id starts a resolution, which looks the channel up in the
 * session's Xtream catalogue or playlist and ends in a name, an archive and a source of
 * programmes. Loading then asks that source for the chosen day and fills the model, whose marks
 * are renewed each minute. Both stages are asynchronous, so each has its own request number, and
 * an answer that carries an older number is dropped.
 */
#include "controllers/live/programme_list_controller.h"

#include "l10n/formatters.h"
#include "l10n/translator.h"
#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/async.h"
#include "services/guide/guide_channel_match.h"
#include "services/guide/guide_store.h"
#include "services/guide/xtream_guide.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace {

// The store's programmes of one guide channel, asked while the store is still there.
ProgrammeListController::Source sourceOf(GuideStore* store, const QString& guideId, qint64 shift) {
    // An empty source makes _load clear the list instead of asking for programmes.
    if (!store || guideId.isEmpty())
        return {};
    QPointer<GuideStore> held(store);
    // The source outlives this call and may run after the store is deleted; the QPointer is then
    // null and the answer is an empty list.
    return [held, guideId, shift](qint64 from, qint64 to) {
        return held ? held->programmes(guideId, from, to, shift)
                    : QtFuture::makeReadyFuture(QList<GuideProgramme>());
    };
}

// Folds cancelled, empty and throwing futures into nullopt, so callers need one check. The result
// count is tested first because result() needs a result to return.
template <typename T> std::optional<T> resultOf(const QFuture<T>& future) {
    if (future.isCanceled() || future.resultCount() == 0)
        return std::nullopt;
    try {
        return future.result();
    } catch (...) {
        return std::nullopt;
    }
}

// The date is in local time, so "today" turns at the viewer's midnight, not at UTC's.
QDate dateAt(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).date();
}

} // namespace

ProgrammeListController::ProgrammeListController(QObject* parent) : QObject(parent) {
    _minute.setInterval(std::chrono::minutes(1));
    connect(&_minute, &QTimer::timeout, this, &ProgrammeListController::tick);
    _minute.start();
    // The archive is read at each call, not captured, so marks made after setChannel replaces it
    // follow the new one.
    _model.setPlayable([this](const GuideProgramme& p, qint64 now) {
        return _archive && _archive->isPlayable(p.start, p.stop, now);
    });
}

ProgrammeListController::~ProgrammeListController() = default;

AccountSession* ProgrammeListController::session() const {
    return _session;
}
XtreamGuide* ProgrammeListController::guide() const {
    return _guide;
}
Translator* ProgrammeListController::translator() const {
    return _translator;
}

void ProgrammeListController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    // Without this the former session's client changes would go on restarting the resolution.
    if (_session)
        disconnect(_session, nullptr, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this, &ProgrammeListController::_resolve);
    emit servicesChanged();
    _resolve();
}

void ProgrammeListController::setGuide(XtreamGuide* guide) {
    if (guide == _guide)
        return;
    if (_guide)
        disconnect(_guide, nullptr, this, nullptr);
    _guide = guide;
    if (_guide)
        connect(_guide, &XtreamGuide::storeChanged, this, &ProgrammeListController::_resolve);
    emit servicesChanged();
    _resolve();
}

// A translator affects only the day's label, so the channel is not resolved again; a language
// change is passed on as dayChanged to refresh dayText.
void ProgrammeListController::setTranslator(Translator* translator) {
    if (translator == _translator)
        return;
    if (_translator)
        disconnect(_translator, nullptr, this, nullptr);
    _translator = translator;
    if (_translator)
        connect(_translator, &Translator::langChanged, this, &ProgrammeListController::dayChanged);
    emit servicesChanged();
    emit dayChanged();
}

void ProgrammeListController::setStreamId(const QString& streamId) {
    if (streamId == _streamId)
        return;
    _streamId = streamId;
    emit channelChanged();
    _resolve();
}

// While QML sets the properties, _resolve returns at once; this runs it a single time with all of
// them in place.
void ProgrammeListController::componentComplete() {
    _building = false;
    _resolve();
}

void ProgrammeListController::setClock(std::function<qint64()> clock) {
    _clock = std::move(clock);
    _load();
}

qint64 ProgrammeListController::_now() const {
    return _clock ? _clock() : QDateTime::currentSecsSinceEpoch();
}

// Last step of a resolution, also callable directly. The archive is replaced before _load, as the
// model's playable marks and the earliest day depend on it.
void ProgrammeListController::setChannel(const QString& name, Source source,
                                         std::optional<CatchupChannel> archive) {
    // Drops the answers of a resolution still under way, which would otherwise overwrite this
    // channel.
    ++_resolveRequest;
    _channelName = name;
    _source = std::move(source);
    _archive = std::move(archive);
    emit channelChanged();
    // A day before the archive's reach has nothing to play: the list starts again at today.
    if (_day < earliestDay()) {
        // With day -5 and an archive of 3 days, the earliest day is -3, so the day goes back to 0.
        // A day still within reach is kept across a resolution.
        _day = 0;
        emit dayChanged();
    }
    _load();
}

int ProgrammeListController::earliestDay() const {
    // Limits the reach to 30 days and negates it: 7 days give -7, 45 give -30. Without an archive
    // the list can't go back before today.
    return _archive ? -int(std::clamp<qint64>(_archive->days(), 0, 30)) : 0;
}

QString ProgrammeListController::dayText() const {
    const bool arabic = _translator && _translator->lang() == QLatin1String("ar");
    if (_day == 0)
        return _translator ? _translator->text(QStringLiteral("today")) : QStringLiteral("Today");
    const QDate date = dateAt(_now()).addDays(_day);
    // Day names are Arabic for the language "ar" and English for every other, also without a
    // translator.
    const QLocale locale(arabic ? QLocale::Arabic : QLocale::English);
    return locale.dayName(date.dayOfWeek()) + QLatin1Char(' ') + formatDate(date);
}

void ProgrammeListController::showDay(int day) {
    // Clamping lets earlier() and later() step blindly: at either end the day stays the same and
    // nothing is loaded.
    day = std::clamp(day, earliestDay(), latestDay());
    if (day == _day)
        return;
    _day = day;
    emit dayChanged();
    _load();
}

void ProgrammeListController::tick() {
    _model.setNow(_now());
}

void ProgrammeListController::_setLoading(bool loading) {
    if (loading == _loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

// Forgets the old channel at once, so its programmes don't stay under a new stream id while the
// lookup runs. The chosen day is left alone; setChannel checks it against the new archive.
void ProgrammeListController::_resolve() {
    if (_building)
        return;
    ++_resolveRequest;
    _channelName.clear();
    _source = {};
    _archive.reset();
    emit channelChanged();
    _load();
    if (!_session || _streamId.isEmpty())
        return;
    // Has to follow _load, which turns loading off when there is no source.
    _setLoading(true);
    if (_session->api())
        _resolveXtream();
    else if (_session->playlist())
        _resolvePlaylist();
    else
        _setLoading(false);
}

void ProgrammeListController::_resolveXtream() {
    const int request = _resolveRequest;
    const auto api = _session->api();
    whenFinished(this, api->liveCatalogue(), [this, request](QFuture<LiveCatalogue> answer) {
        if (request != _resolveRequest || !_session)
            return;
        const auto catalogue = resultOf(answer);
        const LiveStream* channel = nullptr;
        if (catalogue)
            for (const LiveStream& c : catalogue->items)
                if (c.id == _streamId) {
                    // Points into the local catalogue, so what the later callback needs is copied
                    // out before this one returns.
                    channel = &c;
                    break;
                }
        if (!channel) {
            _setLoading(false);
            return;
        }
        const QString name = channel->name;
        auto archive = CatchupChannel::of(*_session, _streamId, channel->archiveDays);
        GuideStore* store = _guide ? _guide->store() : nullptr;
        if (!store) {
            // Without a guide store the channel still gets its name and archive, with an empty
            // list; the guide's storeChanged resolves again.
            setChannel(name, {}, archive);
            return;
        }
        // Each resolution passes here, and the unique connection keeps one replacement of the
        // store from starting several resolutions.
        connect(store, &GuideStore::replaced, this, &ProgrammeListController::_resolve,
                Qt::UniqueConnection);
        QPointer<GuideStore> held(store);
        whenFinished(
            this, store->channels(),
            [this, request, name, archive, held](QFuture<QList<GuideChannel>> channels) {
                if (request != _resolveRequest)
                    return;
                // A failed channel list counts as an empty one, so the name and archive are still
                // set.
                const GuideChannelMatch match(resultOf(channels).value_or(QList<GuideChannel>()));
                setChannel(name, sourceOf(held, match.channelFor(_streamId, name), 0), archive);
            });
    });
}

void ProgrammeListController::_resolvePlaylist() {
    const int request = _resolveRequest;
    const auto client = _session->playlist();
    // The callback holds the client weakly, so a pending answer doesn't keep a client alive that
    // the session has let go.
    std::weak_ptr<PlaylistClient> weak = client;
    whenFinished(
        this, client->playlist(),
        [this, request, weak](QFuture<std::shared_ptr<const PlaylistRead>> answer) {
            const auto client = weak.lock();
            if (request != _resolveRequest || !client)
                return;
            const auto read = resultOf(answer).value_or(nullptr);
            const PlaylistEntry* entry = read ? read->catalogue.entry(_streamId) : nullptr;
            if (!entry) {
                _setLoading(false);
                return;
            }
            // The entry belongs to the playlist read, which may be gone when the guide's channels
            // arrive; the second callback works on this copy.
            const PlaylistEntry copy = *entry;
            const CatchupChannel archive = CatchupChannel::playlist(copy);
            GuideStore* store = client->guide() ? client->guide()->store() : nullptr;
            if (!store) {
                setChannel(copy.title, {}, archive);
                return;
            }
            connect(store, &GuideStore::replaced, this, &ProgrammeListController::_resolve,
                    Qt::UniqueConnection);
            // Worked out here because the playlist-wide shift is at hand only while the read is;
            // the source passes it to the store with each request.
            const qint64 shift = GuideChannelMatch::shiftSeconds(copy, read->tvgShiftHours);
            QPointer<GuideStore> held(store);
            whenFinished(
                this, store->channels(),
                [this, request, copy, archive, held, shift](QFuture<QList<GuideChannel>> channels) {
                    if (request != _resolveRequest)
                        return;
                    const GuideChannelMatch match(
                        resultOf(channels).value_or(QList<GuideChannel>()));
                    setChannel(copy.title, sourceOf(held, match.channelFor(copy), shift), archive);
                });
        });
}

void ProgrammeListController::_load() {
    // Raised even without a source, so a former channel's late answer can't fill the cleared list.
    const int request = ++_loadRequest;
    const qint64 now = _now();
    if (!_source) {
        _model.setProgrammes({}, now);
        _setLoading(false);
        return;
    }
    const QDate day = dateAt(now).addDays(_day);
    const qint64 from = day.startOfDay().toSecsSinceEpoch();
    // The end is the next local midnight, not 86400 seconds on, as a day with a clock change lasts
    // 23 or 25 hours.
    const qint64 to = day.addDays(1).startOfDay().toSecsSinceEpoch();
    _setLoading(true);
    whenFinished(this, _source(from, to), [this, request](QFuture<QList<GuideProgramme>> answer) {
        if (request != _loadRequest)
            return;
        // The clock is read again because time has passed since the request. A failed answer
        // empties the list.
        _model.setProgrammes(resultOf(answer).value_or(QList<GuideProgramme>()), _now());
        _setLoading(false);
    });
}

QVariantMap ProgrammeListController::activate(int row) const {
    if (row < 0 || row >= _model.rowCount())
        return {{"action", "none"}};
    const GuideProgramme& p = _model.programme(row);
    // Tested before the archive, so the programme on now opens the live channel.
    if (_model.isCurrent(row))
        return {{"action", "play"}};
    if (_model.isCatchup(row) && _archive && !_channelItem.isEmpty()) {
        // When the archive gives no opening, the programme falls through to its details.
        if (const auto opening = _archive->opening(p.start, p.stop, p.start, _now())) {
            const PlayItem item =
                PlayItem::catchupOf(PlayItem::fromVariant(_channelItem), _streamId, p.title,
                                    p.start, p.stop, opening->url);
            return {{"action", "catchup"}, {"item", item.toVariant()}};
        }
    }
    // The times are taken from the model's roles, so the details show the same text as the list.
    const QModelIndex index = _model.index(row);
    return {{"action", "details"},
            {"title", p.title},
            {"description", p.description},
            {"startText", index.data(ProgrammeListModel::StartTextRole)},
            {"stopText", index.data(ProgrammeListModel::StopTextRole)},
            {"channel", _channelName},
            // What a recording of it needs: the guide's channel, the times, the live address.
            {"guideId", p.channelId},
            {"start", p.start},
            {"stop", p.stop},
            {"url", _channelItem.value(QStringLiteral("url"))}};
}
