/*
 * Passes the player's requests on to the account session's client, its personal library or the
 * fault reporter, looked up again at each call. Both owners are held weakly: when one is gone, or
 * the session has no client or library, a call does nothing or gives a neutral answer, such as an
 * empty string, a finished future or no opening.
 */
#include "player/app_player_context.h"

#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/faults/fault_reporter.h"

#include <QDateTime>

namespace {

// Bound to the reporter rather than the player: the report goes out even when the player has
// closed in the meantime.
Async<PlayDiagnosis> diagnoseAndReport(FaultReporter& faults, QString url, QString title) {
    // The address and title are taken by value, so the coroutine keeps its own copies across this
    // wait, when the caller's references may no longer hold.
    const PlayDiagnosis diagnosis = co_await faults.diagnosePlay();
    faults.reportStreamFault(url, title, diagnosis.reason);
    co_return diagnosis;
}

} // namespace

AppPlayerContext::AppPlayerContext(AccountSession* session, FaultReporter* faults, QObject* parent)
    : PlayerContext(parent), _session(session), _faults(faults) {}

QString AppPlayerContext::rebase(const QString& url) const {
    const auto api = _session ? _session->api() : nullptr;
    return api ? api->rebase(url) : QString();
}

QFuture<void> AppPlayerContext::probe() {
    const auto api = _session ? _session->api() : nullptr;
    return api ? api->probe() : QtFuture::makeReadyFuture();
}

void AppPlayerContext::addRecent(const SavedItem& item) {
    if (_session && _session->library())
        _session->library()->addRecent(item);
}

void AppPlayerContext::saveProgress(const QString& key, qint64 positionMs, qint64 durationMs) {
    if (_session && _session->library())
        _session->library()->saveProgress(key, positionMs, durationMs);
}

QFuture<PlayDiagnosis> AppPlayerContext::diagnose(const QString& url, const QString& title) {
    if (!_faults)
        return QtFuture::makeReadyFuture(PlayDiagnosis{});
    return diagnoseAndReport(*_faults, url, title);
}

std::optional<CatchupChannel::Opening> AppPlayerContext::catchupFrom(const PlayItem& item,
                                                                     qint64 from) const {
    if (!_session || !item.catchup)
        return std::nullopt;
    const auto channel = CatchupChannel::of(*_session, item.catchup->streamId);
    if (!channel)
        return std::nullopt;
    // The clock is read at each call, in whole seconds since the epoch, so the opening is worked
    // out against the present moment.
    return channel->opening(item.catchup->start, item.catchup->end, from,
                            QDateTime::currentSecsSinceEpoch());
}
