/*
 * Connects the player to the program's state. Each call looks up the client or the library again
 * through a guarded pointer, so nothing from an earlier account is held here, and calls made after
 * the state is gone do nothing or return an empty result.
 */
#include "player/app_player_context.h"

#include "services/accounts/app_state.h"
#include "services/accounts/personal_library.h"

namespace {

// Bound to the state rather than the player: the report goes out even when the player has
// closed in the meantime.
Async<PlayDiagnosis> diagnoseAndReport(AppState& state, QString url, QString title) {
    // The url and title are taken by value because the caller's strings may be gone once the
    // coroutine resumes from this wait.
    const PlayDiagnosis diagnosis = co_await state.diagnosePlay();
    state.reportStreamFault(url, title, diagnosis.reason);
    co_return diagnosis;
}

} // namespace

AppPlayerContext::AppPlayerContext(AppState* state, QObject* parent)
    : PlayerContext(parent), _state(state) {}

QString AppPlayerContext::rebase(const QString& url) const {
    const auto api = _state ? _state->api() : nullptr;
    return api ? api->rebase(url) : QString();
}

QFuture<void> AppPlayerContext::probe() {
    const auto api = _state ? _state->api() : nullptr;
    // Without a client the probe counts as already finished, so a waiting caller is not held up.
    return api ? api->probe() : QtFuture::makeReadyFuture();
}

void AppPlayerContext::addRecent(const SavedItem& item) {
    if (_state && _state->library())
        _state->library()->addRecent(item);
}

void AppPlayerContext::saveProgress(const QString& key, qint64 positionMs, qint64 durationMs) {
    if (_state && _state->library())
        _state->library()->saveProgress(key, positionMs, durationMs);
}

QFuture<PlayDiagnosis> AppPlayerContext::diagnose(const QString& url, const QString& title) {
    // Without a state the caller gets a default diagnosis at once, and no fault is reported.
    if (!_state)
        return QtFuture::makeReadyFuture(PlayDiagnosis{});
    return diagnoseAndReport(*_state, url, title);
}
