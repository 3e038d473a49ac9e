#include "controllers/player/player_controller.h"

#include "app/startup.h"
#include "player/app_player_context.h"
#include "player/engine_options.h"
#include "player/mpv_engine.h"
#include "player/player_session.h"
#include "services/settings/settings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlayer, "ombrix.player")

namespace {

EngineOptions optionsFor(const QObject* controller) {
    const Startup* startup = Startup::of(qmlEngine(controller));
    return startup ? EngineOptions::fromSettings(*startup->settings()) : EngineOptions{};
}

} // namespace

PlayerController::PlayerController(QObject* parent) : QObject(parent) {}

PlayerController::~PlayerController() {
    close();
}

void PlayerController::classBegin() {
    // The engine needs the settings, which come with the QML engine that made us.
    _engine = std::make_unique<MpvEngine>(optionsFor(this));
    connect(_engine.get(), &PlaybackEngine::changed, this, &PlayerController::_onEngineChanged);
}

void PlayerController::componentComplete() {
    QList<PlayItem> items;
    for (const QVariant& item : std::as_const(_items))
        items << PlayItem::fromVariant(item.toMap());
    if (items.isEmpty()) {
        qCWarning(lcPlayer) << "the player was opened with nothing to play";
        return;
    }
    const Startup* startup = Startup::of(qmlEngine(this));
    _context = new AppPlayerContext(startup ? startup->appState() : nullptr, this);
    std::optional<PlaybackEngine::Duration> start;
    if (_start >= 0)
        start = PlaybackEngine::Duration(_start);
    _session =
        new PlayerSession(_engine.get(), _context, startup ? startup->updateGate() : nullptr, items,
                          std::clamp(_index, 0, int(items.size()) - 1), _live, start,
                          startup ? startup->options().playerTimings : SessionTimings{}, this);
    emit sessionChanged();
    _session->start();
}

void PlayerController::close() {
    if (_session)
        _session->close();
    else if (_engine)
        _engine->dispose();
    if (_playing) {
        _playing = false;
        emit playingChanged();
    }
}

void PlayerController::_onEngineChanged() {
    const bool playing = _engine->playing() && !_engine->buffering();
    if (playing == _playing)
        return;
    _playing = playing;
    emit playingChanged();
}
