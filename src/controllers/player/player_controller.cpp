/*
 * Builds the playback objects in two steps that follow QML's creation of the controller, and takes
 * them down in close(). classBegin() makes the engine before QML sets the properties;
 * componentComplete() reads those properties, makes the session and its helpers around the engine,
 * connects their signals and only then starts the session. After that, control comes back through
 * signals: engine changes become the playing flag, and a new diagnosis, language or account state
 * becomes the error text.
 */
#include "controllers/player/player_controller.h"

#include "app/startup.h"
#include "l10n/translator.h"
#include "player/app_player_context.h"
#include "player/engine_options.h"
#include "player/mpris_service.h"
#include "player/mpv_engine.h"
#include "player/player_session.h"
#include "services/accounts/app_state.h"
#include "services/settings/settings.h"
#include "ui/background_watch.h"
#include "ui/focus_navigator.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPlayer, "ombrix.player")

namespace {

EngineOptions optionsFor(const QObject* controller) {
    const Startup* startup = Startup::of(qmlEngine(controller));
    // Without a Startup behind the QML engine, the options keep their defaults.
    return startup ? EngineOptions::fromSettings(*startup->settings()) : EngineOptions{};
}

} // namespace

PlayerController::PlayerController(QObject* parent) : QObject(parent) {}

PlayerController::~PlayerController() {
    // The engine member is destroyed before QObject deletes the children that were given a raw
    // pointer to it, so playback is ended here, while both still exist.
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
    // Returning here leaves the session and its helpers null; close() then disposes of the engine
    // directly.
    if (items.isEmpty()) {
        qCWarning(lcPlayer) << "the player was opened with nothing to play";
        return;
    }
    const Startup* startup = Startup::of(qmlEngine(this));
    _context = new AppPlayerContext(startup ? startup->appState() : nullptr, this);
    std::optional<PlaybackEngine::Duration> start;
    // A start of 0 is passed on as a position, while the default of -1 leaves the optional empty.
    if (_start >= 0)
        start = PlaybackEngine::Duration(_start);
    const SessionTimings timings = startup ? startup->options().playerTimings : SessionTimings{};
    // An index outside the list is pulled to the nearest item: with 3 items, 7 becomes 2 and -1
    // becomes 0. The list is not empty here, so the upper bound is at least 0, as std::clamp
    // requires.
    _session = new PlayerSession(_engine.get(), _context, startup ? startup->updateGate() : nullptr,
                                 items, std::clamp(_index, 0, int(items.size()) - 1), _live, start,
                                 timings, this);
    _info = new InfoPanel(_engine.get(), timings.infoPoll, this);
    _tracks = new TrackChooser(_engine.get(), this);
    // Before the first opening, which shows it.
    _overlay =
        new OverlayController(_engine.get(), _session, _info, _tracks, timings.overlayHide, this);
    _mpris = new MprisService(_overlay, this);
    connect(_mpris, &MprisService::stopRequested, this, &PlayerController::stopRequested);
    connect(_session, &PlayerSession::diagnosisChanged, this, &PlayerController::_updateError);
    // Films and channels alike; coming back leaves the pause to the viewer.
    _background = new BackgroundWatch(this);
    _background->setWindow(_window);
    connect(_background, &BackgroundWatch::wentToBackground, _session,
            &PlayerSession::pauseForBackground);
    if (startup) {
        connect(startup->translator(), &Translator::langChanged, this,
                &PlayerController::_updateError);
        connect(startup->appState(), &AppState::changed, this, &PlayerController::_updateError);
    }
    _updateError();
    // This one signal announces the session, overlay, info and tracks, so all four must be set by
    // now. Bindings pick them up before start() runs.
    emit sessionChanged();
    _session->start();
    _mpris->registerOn(QDBusConnection::sessionBus());
}

bool PlayerController::moveInRow(QQuickItem* row, int step) const {
    if (!row)
        return false;
    QList<QQuickItem*> controls = FocusNavigator::focusables(row);
    // Sorting by the left edge in the scene makes a step of 1 go right in a mirrored layout too.
    std::stable_sort(controls.begin(), controls.end(), [](QQuickItem* a, QQuickItem* b) {
        return FocusNavigator::sceneRect(a).left() < FocusNavigator::sceneRect(b).left();
    });
    const auto focused = std::find_if(controls.begin(), controls.end(), [](QQuickItem* control) {
        return control->hasActiveFocus();
    });
    if (focused == controls.end())
        return false;
    // With 4 controls and the focus on the last, a step of 1 gives 4, which is clamped back to 3:
    // the focus stays and the result is still true.
    const qsizetype at =
        std::clamp<qsizetype>(focused - controls.begin() + step, 0, controls.size() - 1);
    controls.at(at)->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

void PlayerController::setWindow(QWindow* window) {
    if (window == _window)
        return;
    _window = window;
    // A window set before componentComplete() is only stored here and handed to the watch when
    // that is made.
    if (_background)
        _background->setWindow(window);
    emit windowChanged();
}

void PlayerController::close() {
    // Each part is tested because close() can run before componentComplete() has made it, and it
    // runs again from the destructor after the screen has called it.
    if (_mpris)
        _mpris->unregister();
    if (_info)
        _info->close();
    if (_session)
        _session->close();
    else if (_engine)
        _engine->dispose();
    // A second call finds the flag already lowered and emits nothing.
    if (_playing) {
        _playing = false;
        emit playingChanged();
    }
}

void PlayerController::_onEngineChanged() {
    // Buffering counts as not playing, even when the engine's own playing() is true.
    const bool playing = _engine->playing() && !_engine->buffering();
    if (playing == _playing)
        return;
    _playing = playing;
    emit playingChanged();
}

void PlayerController::_updateError() {
    const Startup* startup = Startup::of(qmlEngine(this));
    if (!_session || !startup)
        return;
    const AppState* state = startup->appState();
    PlayError::Message error =
        PlayError::message(_session->diagnosis(), state->playErrors(),
                           startup->translator()->lang(), state->supportNumber());
    // Both fields are compared, so a language or account change that leaves the message as it was
    // does not disturb the bindings.
    if (error.text == _error.text && error.support == _error.support)
        return;
    _error = std::move(error);
    emit errorChanged();
}
