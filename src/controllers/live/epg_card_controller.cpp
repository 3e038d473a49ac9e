/*
 * Turns one channel's short guide into the current programme, the coming ones and the loading and
 * empty flags that a QML card binds to. A change of channel, account or count, showing the card,
 * and every tenth tick lead to _load(), which fills _entries; _present() then derives the
 * published values from those rows and the clock. Ticks between fetches only call _present(), so
 * the progress moves without asking the server. A hidden card fetches nothing and catches up when
 * it is shown.
 */
#include "controllers/live/epg_card_controller.h"

#include "services/accounts/account_session.h"
#include "services/async.h"
#include "services/xtream/xtream_api.h"

#include <algorithm>

namespace {

// A cancelled, empty or failed request gives an empty list, so the card treats a failure like a
// guide without programmes.
QList<EpgEntry> entriesOf(const QFuture<QList<EpgEntry>>& future) {
    if (future.isCanceled() || future.resultCount() == 0)
        return {}; // the client went away with its account
    try {
        return future.result();
    } catch (...) {
        return {};
    }
}

} // namespace

EpgCardController::EpgCardController(QObject* parent)
    : QObject(parent), _clock([] { return QDateTime::currentDateTime(); }) {
    _timer.setInterval(kTickInterval);
    connect(&_timer, &QTimer::timeout, this, &EpgCardController::tick);
}

void EpgCardController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    if (_session)
        disconnect(_session, nullptr, this, nullptr);
    _session = session;
    if (_session) {
        connect(_session, &AccountSession::currentChanged, this,
                &EpgCardController::_followAccount);
        connect(_session, &AccountSession::clientChanged, this, &EpgCardController::_followAccount);
    }
    emit sessionChanged();
    _followAccount();
}

void EpgCardController::setStreamId(const QString& streamId) {
    if (streamId == _streamId)
        return;
    _streamId = streamId;
    emit streamIdChanged();
    // The rows of the previous channel must not stand for this one, even while it loads.
    _entries.clear();
    // Until an answer for the new channel is in, _present() keeps `empty` false, so the card does
    // not claim there is no guide.
    _answered = false;
    if (_shown)
        _load(false);
    else
        _present();
}

// A negative count becomes 0, which leaves only the current programme. The rows already held are
// redrawn first, so a smaller count takes effect before the new answer arrives.
void EpgCardController::setCount(int count) {
    count = std::max(0, count);
    if (count == _count)
        return;
    _count = count;
    emit countChanged();
    _present();
    if (_shown)
        _load(true); // the limit asked for follows the count
}

void EpgCardController::setShown(bool shown) {
    if (shown == _shown)
        return;
    _shown = shown;
    emit shownChanged();
    if (_shown) {
        // Counting restarts with each showing, because the load below already fetches: the next
        // one comes ten ticks later.
        _minutes = 0;
        _timer.start();
        _load(true);
    } else {
        _timer.stop();
    }
}

void EpgCardController::componentComplete() {
    _building = false;
    if (_shown)
        _load(true);
}

void EpgCardController::setTickInterval(std::chrono::milliseconds interval) {
    _timer.setInterval(interval);
}

void EpgCardController::setClock(std::function<QDateTime()> clock) {
    _clock = std::move(clock);
    _present();
}

void EpgCardController::tick() {
    if (!_shown)
        return;
    // With kReloadMinutes at 10, ticks 10, 20 and 30 fetch again. Those loads keep the old rows,
    // so the card does not go blank while it waits.
    ++_minutes;
    if (_minutes % kReloadMinutes == 0)
        _load(true);
    _present();
}

QString EpgCardController::clockText(const QDateTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}

void EpgCardController::_followAccount() {
    const auto api = _session ? _session->catalogues() : nullptr;
    // The same live client needs no new fetch. A null client also equals an expired _api, so rows
    // still held from the client that went away must be cleared rather than taken as current.
    if (api == _api.lock() && (api || _entries.isEmpty()))
        return;
    // Another account's server knows other channels: its guide is fetched anew.
    _api = api;
    _entries.clear();
    _answered = false;
    if (_shown)
        _load(false);
    else
        _present();
}

void EpgCardController::_load(bool keepRows) {
    if (_building)
        return; // componentComplete() loads
    // The number is taken before the exit for a missing client or channel, so an answer still
    // under way is dropped in that case too.
    const int request = ++_request;
    const auto api = _session ? _session->catalogues() : nullptr;
    _api = api;
    if (!keepRows)
        _entries.clear();
    if (!api || _streamId.isEmpty()) {
        _entries.clear();
        _answered = true;
        _setLoading(false);
        _present();
        return;
    }
    _setLoading(true);
    _present();
    // The limit covers the current programme, the next _count and one spare. With a count of 1 it
    // asks for 3, so the card can still fill its rows after the current programme ends and before
    // the next fetch.
    whenFinished(this, api->shortEpg(_streamId, _count + 2),
                 [this, request](QFuture<QList<EpgEntry>> future) {
                     if (request != _request)
                         return; // a newer request (another channel) stands
                     _entries = entriesOf(future);
                     _answered = true;
                     // _present() works out `empty` from _answered and _loading, so both must be
                     // settled before it runs.
                     _setLoading(false);
                     _present();
                 });
}

void EpgCardController::_setLoading(bool loading) {
    if (loading == _loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

// Only the first programme that has not ended can be the current one, which relies on _entries
// being in time order. At 20:30 with a count of 1, rows of 19:00-20:00, 20:00-21:00 and
// 21:00-22:00 lose the first, show the second as now and list the third as next. In a gap between
// programmes `now` is unset and the list starts at the first coming row.
void EpgCardController::_present() {
    const QDateTime at = _clock();
    // The guide is fetched every ten minutes but drawn every minute: a programme that ended
    // in between is neither on now nor coming.
    QList<EpgEntry> coming;
    for (const EpgEntry& entry : std::as_const(_entries))
        if (entry.stop > at)
            coming.append(entry);

    std::optional<QVariantMap> now;
    qsizetype from = 0;
    if (!coming.isEmpty() && coming.first().isNow(at)) {
        const EpgEntry& current = coming.first();
        now = QVariantMap{{QStringLiteral("title"), current.title},
                          {QStringLiteral("start"), clockText(current.start)},
                          {QStringLiteral("stop"), clockText(current.stop)},
                          {QStringLiteral("progress"), current.progress(at)}};
        from = 1;
    }
    QVariantList next;
    for (qsizetype i = from; i < coming.size() && i < from + _count; ++i)
        next.append(QVariantMap{{QStringLiteral("start"), clockText(coming.at(i).start)},
                                {QStringLiteral("title"), coming.at(i).title}});

    const bool empty = _answered && !_loading && !now && next.isEmpty();
    // Values are stored before their signals and compared first, so a tick that changes nothing
    // visible does not make QML rebuild the card.
    if (now != _now) {
        _now = now;
        emit nowChanged();
    }
    if (next != _next) {
        _next = next;
        emit nextChanged();
    }
    if (empty != _empty) {
        _empty = empty;
        emit emptyChanged();
    }
}
