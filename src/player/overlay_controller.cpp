/*
 * Decides when the player overlay is up and turns keys, taps and buttons into calls on the engine
 * and the session. The seek and play controls end in show(), which restarts one hide timer whose
 * timeout runs hide(). For a catch-up programme the position, length and seeks go through the
 * session, otherwise through the engine. key() does what it can itself and returns what is left to
 * the screen, such as moving the focus, opening the track chooser or closing. The four
 * collaborators are held as QPointer and tested before use, since they are not owned and may go
 * first.
 */
#include "player/overlay_controller.h"

#include "l10n/formatters.h"
#include "player/info_panel.h"
#include "player/player_key_map.h"
#include "player/player_session.h"
#include "player/track_chooser.h"

#include <algorithm>

using namespace std::chrono_literals;

OverlayController::OverlayController(PlaybackEngine* engine, PlayerSession* session,
                                     InfoPanel* info, TrackChooser* tracks,
                                     std::chrono::milliseconds hideAfter, QObject* parent)
    : QObject(parent), _engine(engine), _session(session), _info(info), _tracks(tracks) {
    _hideTimer.setSingleShot(true);
    _hideTimer.setInterval(hideAfter);
    connect(&_hideTimer, &QTimer::timeout, this, &OverlayController::hide);
    if (_engine)
        connect(_engine, &PlaybackEngine::changed, this, &OverlayController::progressChanged);
    if (_session) {
        connect(_session, &PlayerSession::opened, this, &OverlayController::show);
        connect(_session, &PlayerSession::itemChanged, this, &OverlayController::itemChanged);
        // A new item can move the time line from the engine to the session or back, so the times
        // are read again without waiting for the engine to report a change.
        connect(_session, &PlayerSession::itemChanged, this, &OverlayController::progressChanged);
    }
    // Up from the start; its timer runs from the first opening.
    _hideTimer.start();
}

void OverlayController::setHoldsFocus(bool holds) {
    if (_holdsFocus == holds)
        return;
    _holdsFocus = holds;
    emit holdsFocusChanged();
}

bool OverlayController::live() const {
    return _session && _session->live() && !_session->catchup();
}

bool OverlayController::catchup() const {
    return _session && _session->catchup();
}

bool OverlayController::canStep() const {
    return _session && _session->count() > 1;
}

bool OverlayController::playing() const {
    return _engine && _engine->playing();
}

QString OverlayController::positionText() const {
    return formatDuration(qint64(seekValue()));
}

QString OverlayController::durationText() const {
    // While seeking is disabled seekMax() is a placeholder of 1.0, not a length, so zero is
    // formatted instead.
    return formatDuration(seekEnabled() ? qint64(seekMax()) : 0);
}

bool OverlayController::seekEnabled() const {
    if (catchup())
        return _session->catchupLength() > 0ms;
    return _engine && _engine->duration() > 0ms;
}

double OverlayController::seekValue() const {
    if (!seekEnabled())
        return 0;
    if (catchup())
        return double(_session->catchupPosition().count());
    // seekEnabled() has ensured a duration above zero, which std::clamp needs: its lower bound may
    // not exceed the upper. A position of 61,000 ms in a 60,000 ms file reads as 60,000.
    return double(std::clamp(_engine->position(), 0ms, _engine->duration()).count());
}

double OverlayController::seekMax() const {
    if (!seekEnabled())
        return 1.0;
    return double(catchup() ? _session->catchupLength().count() : _engine->duration().count());
}

void OverlayController::show() {
    // Restarted even when the overlay is already up, so each call grants the full delay again.
    _hideTimer.start();
    if (_visible)
        return;
    _visible = true;
    emit visibleChanged();
}

void OverlayController::hide() {
    _hideTimer.stop();
    // Keeps hidden() to one emission per disappearance, also when the timer and a key both ask to
    // hide.
    if (!_visible)
        return;
    _visible = false;
    emit visibleChanged();
    emit hidden();
}

void OverlayController::tap() {
    if (_visible)
        hide();
    else
        show();
}

void OverlayController::cycleFit() {
    switch (_fit) {
    case FitMode::Contain:
        _fit = FitMode::Cover;
        break;
    case FitMode::Cover:
        _fit = FitMode::Fill;
        break;
    case FitMode::Fill:
        _fit = FitMode::Contain;
        break;
    }
    emit fitModeChanged();
    show();
}

void OverlayController::seekBy(qint64 stepMs) {
    if (!_engine)
        return;
    if (catchup()) {
        _session->seekCatchup(_session->catchupPosition() + Duration(stepMs));
        show();
        return;
    }
    // At 4,000 ms a step of -10,000 gives -6,000, which becomes 0.
    Duration target = std::max(_engine->position() + Duration(stepMs), 0ms);
    // A duration of zero means unknown. Applying it as a limit would turn every seek into a jump
    // to the start.
    if (const Duration length = _engine->duration(); length > 0ms)
        target = std::min(target, length);
    _engine->seek(target);
    show();
}

// Unlike seekBy(), an absolute seek needs a known length and does nothing without one.
void OverlayController::seekTo(double positionMs) {
    if (!_engine || !seekEnabled())
        return;
    const auto target = Duration(qint64(std::llround(positionMs)));
    if (catchup()) {
        _session->seekCatchup(target);
        show();
        return;
    }
    _engine->seek(std::clamp(target, 0ms, _engine->duration()));
    show();
}

void OverlayController::togglePlay() {
    if (_engine)
        _engine->playOrPause();
    show();
}

void OverlayController::pause() {
    // playOrPause() toggles, so it is called only while playing; a second Pause key then leaves
    // the picture paused.
    if (playing())
        _engine->playOrPause();
    show();
}

void OverlayController::play() {
    if (_engine && !_engine->playing())
        _engine->playOrPause();
    show();
}

// Does not show the overlay itself: that follows from the session's opened signal.
void OverlayController::step(int by) {
    // With one item there is nowhere to go; the session keeps it and opens nothing.
    if (_session)
        _session->zap(by);
}

void OverlayController::goLive() {
    if (_session)
        _session->goLive();
    show();
}

OverlayController::KeyOutcome OverlayController::key(int key) {
    // While an overlay control has the focus, only Escape and Back are taken here. Other keys are
    // left to the control, but still restart the timer so the overlay does not vanish during
    // navigation.
    if (_visible && _holdsFocus) {
        if (key == Qt::Key_Escape || key == Qt::Key_Back) {
            hide();
            return Handled;
        }
        show();
        return Ignored;
    }
    using PlayerKeys::Action;
    // A catch-up programme seeks with left and right, and zaps through its list's channels.
    const bool zapKey = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_ChannelUp ||
                        key == Qt::Key_ChannelDown;
    // For a catch-up programme from a channel list, Up is looked up with the live keys and Left
    // with the movie keys. catchup() being true also proves that _session is not null.
    const bool asLive = live() || (catchup() && _session->live() && zapKey);
    switch (PlayerKeys::actionFor(key, asLive)) {
    case Action::None:
        return Ignored;
    case Action::Previous:
        step(-1);
        return Handled;
    case Action::Next:
        step(1);
        return Handled;
    case Action::FocusTop:
        show();
        return FocusTop;
    case Action::FocusPlay:
        show();
        return FocusPlay;
    case Action::Tracks:
        // When there is no choice, openTracks() has already shown the overlay, so nothing is left
        // for the screen.
        return openTracks() ? OpenTracks : Handled;
    case Action::Show:
        show();
        return Handled;
    case Action::SeekBack:
        seekBy(-kStep.count());
        return Handled;
    case Action::SeekForward:
        seekBy(kStep.count());
        return Handled;
    case Action::PlayPause:
        togglePlay();
        return Handled;
    case Action::Pause:
        pause();
        return Handled;
    case Action::Back:
        return back() ? Close : Handled;
    }
    return Ignored;
}

// Closes one layer per press, the info panel before the overlay. An overlay that is visible
// without the focus does not hold the screen open: the result is then true at once.
bool OverlayController::back() {
    const bool panelOpen = _info && _info->visible();
    if (!panelOpen && !(_visible && _holdsFocus))
        return true;
    if (panelOpen)
        _info->close();
    else
        hide();
    return false;
}

bool OverlayController::openTracks() {
    // Nothing restarts the timer while the chooser is open; the next show() does, as in the branch
    // below when there is nothing to choose.
    _hideTimer.stop();
    if (!_tracks || !_tracks->hasChoice()) {
        show();
        return false;
    }
    _tracks->refresh();
    return true;
}
