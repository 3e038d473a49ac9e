/*
 * Assembles mpv playback from what QML sets. Settings build the engine as soon as they arrive.
 * Completion of the QML object then builds the session, the overlay with its panels, the media
 * controls and the background watch around that engine. Engine and session signals feed two cached
 * values, the playing flag and the error message, which are announced only when they really
 * change. close() ends playback and is run again by the destructor.
 */
#include "controllers/player/player_controller.h"

#include "controllers/screen_options.h"
#include "l10n/translator.h"
#include "player/app_player_context.h"
#include "player/engine_options.h"
#include "player/mpris_service.h"
#include "player/mpv_engine.h"
#include "player/player_session.h"
#include "services/accounts/account_session.h"
#include "services/parental/locked_categories.h"
#include "services/settings/settings.h"
#include "services/update/update_gate.h"
#include "ui/background_watch.h"
#include "ui/focus_navigator.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPlayer, "ombrix.player")

PlayerController::PlayerController(QObject* parent) : QObject(parent) {}

// Members are destroyed before QObject deletes the children, so the engine goes before the session
// that holds a plain pointer to it. close() therefore has to shut the session down here, while
// both still exist.
PlayerController::~PlayerController() {
    close();
}

void PlayerController::classBegin() {}

void PlayerController::setSettings(Settings* settings) {
    if (settings == _settings)
        return;
    // Settings that arrive after the engine was made are stored and announced, but the engine
    // keeps the options it has.
    _settings = settings;
    // mpv takes its options once, when it is made.
    if (settings && !_engine)
        _makeEngine(EngineOptions::fromSettings(*settings));
    emit servicesChanged();
}

void PlayerController::setTranslator(Translator* translator) {
    if (translator == _translator)
        return;
    _translator = translator;
    emit servicesChanged();
}

void PlayerController::setAccountSession(AccountSession* session) {
    if (session == _accountSession)
        return;
    _accountSession = session;
    emit servicesChanged();
}

void PlayerController::setPanelSync(PanelSync* panel) {
    if (panel == _panelSync)
        return;
    _panelSync = panel;
    emit servicesChanged();
}

void PlayerController::setFaults(FaultReporter* faults) {
    if (faults == _faults)
        return;
    _faults = faults;
    emit servicesChanged();
}

void PlayerController::setUpdateGate(UpdateGate* gate) {
    if (gate == _updateGate)
        return;
    _updateGate = gate;
    emit servicesChanged();
}

void PlayerController::setOptions(ScreenOptions* options) {
    if (options == _options)
        return;
    _options = options;
    emit servicesChanged();
}

void PlayerController::_makeEngine(const EngineOptions& options) {
    _engine = std::make_unique<MpvEngine>(options);
    // Connected before the engine is announced, so the playing flag already follows it when QML
    // first reads it.
    connect(_engine.get(), &PlaybackEngine::changed, this, &PlayerController::_onEngineChanged);
    emit engineChanged();
}

void PlayerController::componentComplete() {
    // No settings came, so the defaults serve; from here on the engine exists.
    if (!_engine)
        _makeEngine(EngineOptions{});
    QList<PlayItem> items;
    for (const QVariant& item : std::as_const(_items))
        items << PlayItem::fromVariant(item.toMap());
    if (items.isEmpty()) {
        // The session, overlay and panels stay null on this path, and close() then disposes of the
        // engine itself.
        qCWarning(lcPlayer) << "the player was opened with nothing to play";
        return;
    }
    // With 5 items an index of 7 becomes 4 and -2 becomes 0. The empty list must be ruled out
    // first, because std::clamp needs an upper bound not below the lower.
    int index = std::clamp(_index, 0, int(items.size()) - 1);
    if (_locked)
        items = _locked->zappable(items, &index);
    _context = new AppPlayerContext(_accountSession, _faults, this);
    std::optional<PlaybackEngine::Duration> start;
    // Zero is handed on as an explicit position; only a negative value leaves the optional empty.
    if (_start >= 0)
        start = PlaybackEngine::Duration(_start);
    const SessionTimings timings = _options ? _options->playerTimings() : SessionTimings{};
    _session = new PlayerSession(_engine.get(), _context, _updateGate, items, index, _live, start,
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
    // A window set before completion was only stored, so it is handed over here; later ones go
    // through setWindow().
    _background->setWindow(_window);
    connect(_background, &BackgroundWatch::wentToBackground, _session,
            &PlayerSession::pauseForBackground);
    // The translator and the panel sync have to be set by now, since their setters make no
    // connections.
    if (_translator)
        connect(_translator, &Translator::langChanged, this, &PlayerController::_updateError);
    if (_panelSync) {
        connect(_panelSync, &PanelSync::configChanged, this, &PlayerController::_updateError);
        connect(_panelSync, &PanelSync::supportNumberChanged, this,
                &PlayerController::_updateError);
    }
    // The message is worked out before sessionChanged, so bindings read a current one. The session
    // starts only after that, when its listeners are in place.
    _updateError();
    emit sessionChanged();
    _session->start();
    _mpris->registerOn(QDBusConnection::sessionBus());
}

// Sorts by the left edge in scene coordinates, so a mirrored layout still moves as seen on screen.
// The stable sort keeps controls with equal edges in the order the navigator gave.
bool PlayerController::moveInRow(QQuickItem* row, int step) const {
    if (!row)
        return false;
    QList<QQuickItem*> controls = FocusNavigator::focusables(row);
    std::stable_sort(controls.begin(), controls.end(), [](QQuickItem* a, QQuickItem* b) {
        return FocusNavigator::sceneRect(a).left() < FocusNavigator::sceneRect(b).left();
    });
    const auto focused = std::find_if(controls.begin(), controls.end(), [](QQuickItem* control) {
        return control->hasActiveFocus();
    });
    // This also catches an empty row, which would give the clamp below an upper bound of -1.
    if (focused == controls.end())
        return false;
    // With 4 controls and the focus on the last, a step of 1 gives 4, clamped to 3: the focus
    // stays put and the result is still true.
    const qsizetype at =
        std::clamp<qsizetype>(focused - controls.begin() + step, 0, controls.size() - 1);
    controls.at(at)->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

void PlayerController::setWindow(QWindow* window) {
    if (window == _window)
        return;
    _window = window;
    if (_background)
        _background->setWindow(window);
    emit windowChanged();
}

// The pointers are kept, so a second call, such as the destructor's after the screen's, reaches
// the same parts again; their closing calls must bear repetition. A session closes in place of the
// direct engine disposal, which is only for a player that never got one.
void PlayerController::close() {
    if (_mpris)
        _mpris->unregister();
    if (_info)
        _info->close();
    if (_session)
        _session->close();
    else if (_engine)
        _engine->dispose();
    // Cleared here without waiting for an engine signal, so the display is released at once.
    if (_playing) {
        _playing = false;
        emit playingChanged();
    }
}

void PlayerController::_onEngineChanged() {
    // Buffering counts as not playing, even while the engine reports that it plays.
    const bool playing = _engine->playing() && !_engine->buffering();
    if (playing == _playing)
        return;
    _playing = playing;
    emit playingChanged();
}

void PlayerController::_updateError() {
    // With one of the three absent the previous message stays as it is.
    if (!_session || !_panelSync || !_translator)
        return;
    PlayError::Message error = PlayError::message(_session->diagnosis(), _panelSync->playErrors(),
                                                  _translator->lang(), _panelSync->supportNumber());
    // Only the two exposed strings are compared, so a panel change that leaves them alike stays
    // silent.
    if (error.text == _error.text && error.support == _error.support)
        return;
    _error = std::move(error);
    emit errorChanged();
}
