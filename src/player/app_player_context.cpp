#include "player/app_player_context.h"

#include "services/accounts/app_state.h"
#include "services/accounts/personal_library.h"

AppPlayerContext::AppPlayerContext(AppState* state, QObject* parent)
    : PlayerContext(parent), _state(state) {}

QString AppPlayerContext::rebase(const QString& url) const {
    const auto api = _state ? _state->api() : nullptr;
    return api ? api->rebase(url) : QString();
}

QFuture<void> AppPlayerContext::probe() {
    const auto api = _state ? _state->api() : nullptr;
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
