#include "player/player_session.h"

#include "player/player_context.h"
#include "services/async.h"
#include "services/update/update_gate.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSession, "ombrix.session")

using namespace std::chrono_literals;

// The index is clamped against _items because the items parameter has been moved from by then,
// which relies on _items being declared before _index. Index 9 in a list of 3 becomes 2; an empty
// list gives 0.
PlayerSession::PlayerSession(PlaybackEngine* engine, PlayerContext* context, UpdateGate* gate,
                             QList<PlayItem> items, int index, bool live,
                             std::optional<Duration> start, SessionTimings timings, QObject* parent)
    : QObject(parent), _engine(engine), _context(context), _gate(gate), _items(std::move(items)),
      _live(live), _start(start), _timings(timings),
      _index(_items.isEmpty() ? 0 : std::clamp(index, 0, int(_items.size()) - 1)) {
    _retryTimer.setSingleShot(true);
    _stallTimer.setSingleShot(true);
    _progressTimer.setInterval(_timings.progressEvery);
    connect(&_retryTimer, &QTimer::timeout, this, &PlayerSession::_reconnect);
    connect(&_stallTimer, &QTimer::timeout, this, &PlayerSession::_fail);
    connect(&_progressTimer, &QTimer::timeout, this, &PlayerSession::_saveProgress);
    _countTimer.setInterval(_timings.countStep);
    connect(&_countTimer, &QTimer::timeout, this, &PlayerSession::_countDown);
    connect(this, &PlayerSession::reconnectingChanged, this, &PlayerSession::_updateWaiting);
    connect(this, &PlayerSession::errorShownChanged, this, &PlayerSession::_updateWaiting);
}

PlayerSession::~PlayerSession() {
    close();
}

void PlayerSession::start() {
    if (_phase != Phase::Idle || _items.isEmpty() || !_engine)
        return;
    _phase = Phase::Showing;
    if (_gate)
        _gate->playerOpened();
    _errors = connect(_engine, &PlaybackEngine::error, this, &PlayerSession::_fail);
    _changes = connect(_engine, &PlaybackEngine::changed, this, &PlayerSession::_onChange);
    _ends = connect(_engine, &PlaybackEngine::ended, this, &PlayerSession::_onEnded);
    _progressTimer.start();
    if (catchup())
        _catchupAt(0ms);
    _open(_start, false);
}

void PlayerSession::_open(std::optional<Duration> start, bool retry, bool again) {
    _cancelRetry();
    _stopCount();
    _ended = false;
    // A watchdog armed for the previous opening would count its buffering against this one.
    _stallTimer.stop();
    _lastBuffering = false;
    _assign(_errorShown, false, &PlayerSession::errorShownChanged);
    _setDiagnosis({});
    if (retry) {
        // Recovery is measured from where this opening starts: a live channel restarts at its
        // live point, whose position has nothing to do with the one it failed at.
        _assign(_failurePosition, start.value_or(0ms), &PlayerSession::failurePositionChanged);
    } else {
        _assign(_retries, 0, &PlayerSession::retriesChanged);
        _assign(_reconnecting, false, &PlayerSession::reconnectingChanged);
        _lastPosition = start.value_or(0ms);
    }
    _assign(_started, false, &PlayerSession::startedChanged);

    const PlayItem& item = current();
    QString address = item.catchup && !_catchupUrl.isEmpty() ? _catchupUrl : item.url;
    if (!PlaybackEngine::isLocalFile(address) && _context) {
        const QString moved = _context->rebase(address);
        if (!moved.isEmpty())
            address = moved;
    }
    _engine->open(address, start);
    if (!retry && !again && item.saved && _context)
        _context->addRecent(*item.saved);
    emit opened();
    // An engine already waiting for data may not say so again.
    _watchBuffering();
}

// Takes a position above zero outside buffering as proof that the opening plays. With a failure
// pending or shown, the position must also pass the failure by more than a second: after a failure
// at 60000 ms, 61000 changes nothing, while 61001 calls off the reconnection and clears the error.
void PlayerSession::_onChange() {
    if (!_showing())
        return;
    _watchBuffering();
    if (_engine->buffering())
        return;
    const Duration position = _engine->position();
    if (position <= 0ms)
        return;
    _assign(_started, true, &PlayerSession::startedChanged);
    _lastPosition = position;
    if ((_errorShown || _reconnecting) && position > _failurePosition + 1s) {
        qCInfo(lcSession) << "playback resumed by itself at" << position.count() << "ms";
        _cancelRetry();
        _assign(_errorShown, false, &PlayerSession::errorShownChanged);
        _setDiagnosis({});
        _assign(_reconnecting, false, &PlayerSession::reconnectingChanged);
        _assign(_retries, 0, &PlayerSession::retriesChanged);
    }
}

// Acts on transitions only, so repeated changed() signals during one spell of buffering do not
// push the stall limit back. With the default timings the limit is 45 s until the opening has
// played and 15 s afterwards; when it runs out, _fail() takes over.
void PlayerSession::_watchBuffering() {
    const bool buffering = _engine->buffering();
    if (buffering == _lastBuffering)
        return;
    _lastBuffering = buffering;
    _stallTimer.stop();
    if (buffering)
        _stallTimer.start(_started ? _timings.stallAfterStart : _timings.stallBeforeStart);
    _updateWaiting();
}

void PlayerSession::_updateWaiting() {
    _assign(_waiting, !_errorShown && (_reconnecting || _lastBuffering),
            &PlayerSession::waitingChanged);
}

void PlayerSession::_onEnded() {
    if (!_showing() || _errorShown)
        return;
    // A programme of the archive that played to its end goes on live; one cut short reconnects.
    if (catchup() && catchupPosition() + 1min >= catchupLength()) {
        goLive();
        return;
    }
    // A channel has no end: its server stopped sending.
    if (_live || catchup()) {
        _fail();
        return;
    }
    _stallTimer.stop();
    _cancelRetry();
    _assign(_reconnecting, false, &PlayerSession::reconnectingChanged);
    // Saved at its end, the library forgets the position: the page offers no resume.
    const QString& key = current().progressKey;
    if (!_ended && !key.isEmpty() && _context) {
        const Duration end = std::max({_engine->duration(), _engine->position(), _lastPosition});
        if (end > 0ms)
            _context->saveProgress(key, end.count(), end.count());
    }
    _ended = true;
    if (_index + 1 >= count()) {
        emit finished();
        return;
    }
    _assign(_nextIn, std::max(1, _timings.nextEpisodeCount), &PlayerSession::nextInChanged);
    _countTimer.start();
}

// From a count of 10, nine ticks lead down to 1 and the tenth plays the next item.
void PlayerSession::_countDown() {
    if (_nextIn > 1)
        _assign(_nextIn, _nextIn - 1, &PlayerSession::nextInChanged);
    else
        playNext();
}

void PlayerSession::_stopCount() {
    _countTimer.stop();
    _assign(_nextIn, 0, &PlayerSession::nextInChanged);
}

void PlayerSession::playNext() {
    if (!_showing() || _nextIn <= 0 || _index + 1 >= count())
        return;
    _moveTo(_index + 1);
    _open(std::nullopt, false);
}

void PlayerSession::cancelNext() {
    if (!_showing() || _nextIn <= 0)
        return;
    _stopCount();
    emit finished();
}

void PlayerSession::pauseForBackground() {
    if (_showing() && _engine->playing())
        _engine->pause();
}

// _retries grows in _reconnect(), not here, so a burst of errors before the timer fires counts as
// one failure and only restarts the wait. With the default step the waits are 2, 4, 6, 8 and 10 s;
// a failure after the fifth reconnection shows the error.
void PlayerSession::_fail() {
    if (!_showing() || _errorShown)
        return;
    _stallTimer.stop();
    _assign(_failurePosition, _engine->position(), &PlayerSession::failurePositionChanged);
    if (_retries < kMaxRetries) {
        _restart = _restartPosition();
        _assign(_reconnecting, true, &PlayerSession::reconnectingChanged);
        _cancelRetry();
        const auto wait = _timings.retryStep * (_retries + 1);
        qCInfo(lcSession) << "playback failed; reconnection" << _retries + 1 << "in" << wait.count()
                          << "ms";
        _retryTimer.start(wait);
        return;
    }
    qCInfo(lcSession) << "playback failed after" << kMaxRetries << "reconnections";
    _assign(_reconnecting, false, &PlayerSession::reconnectingChanged);
    _assign(_errorShown, true, &PlayerSession::errorShownChanged);
    if (!PlaybackEngine::isLocalFile(current().url))
        _diagnose();
}

void PlayerSession::_diagnose() {
    if (!_context)
        return;
    // _open() and a recovery without reopening both change _attempt, so the answer for an earlier
    // error is not shown on a later one.
    const quint64 attempt = _attempt;
    const PlayItem& item = current();
    whenFinished(this, _context->diagnose(item.url, item.title),
                 [this, attempt](const QFuture<PlayDiagnosis>& answer) {
                     // Reported already; shown only on the very error view it was asked for.
                     if (!_showing() || !_errorShown || attempt != _attempt ||
                         answer.resultCount() == 0)
                         return;
                     _setDiagnosis(answer.result());
                 });
}

void PlayerSession::_setDiagnosis(PlayDiagnosis diagnosis) {
    if (diagnosis.reason == _diagnosis.reason && diagnosis.info == _diagnosis.info)
        return;
    _diagnosis = std::move(diagnosis);
    emit diagnosisChanged();
}

void PlayerSession::_reconnect() {
    if (!_showing() || !_reconnecting)
        return;
    _assign(_retries, _retries + 1, &PlayerSession::retriesChanged);
    const quint64 attempt = _attempt;
    // The probe may move the account onto another of its addresses, which rebase then uses.
    const QFuture<void> probed = _context ? _context->probe() : QtFuture::makeReadyFuture();
    whenFinished(this, probed, [this, attempt](const QFuture<void>&) {
        if (!_showing() || !_reconnecting || attempt != _attempt)
            return;
        if (catchup()) {
            const Duration offset = _restart.value_or(0ms);
            _catchupAt(offset);
            _open(_intoOpening(offset), true);
            return;
        }
        _open(_restart, true);
    });
}

void PlayerSession::retry() {
    if (!_showing())
        return;
    if (catchup()) {
        const Duration offset = catchupPosition();
        _catchupAt(offset);
        _open(_intoOpening(offset), false, true);
        return;
    }
    _open(_restartPosition(), false);
}

void PlayerSession::zap(int step) {
    const int n = int(_items.size());
    if (!_showing() || n < 2)
        return;
    _saveProgress();
    // Zapping leaves the archive: coming back to this channel is coming back to it live.
    _items[_index] = current().liveItem();
    _moveTo(((_index + step) % n + n) % n);
    _open(std::nullopt, false);
}

void PlayerSession::_moveTo(int index) {
    _catchupUrl.clear();
    _assign(_index, index, &PlayerSession::indexChanged);
    emit itemChanged();
    if (catchup())
        _catchupAt(0ms);
}

void PlayerSession::goLive() {
    if (!_showing() || !catchup())
        return;
    _items[_index] = current().liveItem();
    _moveTo(_index);
    _open(std::nullopt, false, true);
}

PlaybackEngine::Duration PlayerSession::catchupLength() const {
    if (!catchup())
        return 0ms;
    return std::chrono::seconds(
        std::max<qint64>(0, current().catchup->end - current().catchup->start));
}

PlaybackEngine::Duration PlayerSession::catchupPosition() const {
    if (!catchup())
        return 0ms;
    const Duration played = _engine ? std::max(_engine->position(), 0ms) : 0ms;
    const Duration from = std::chrono::seconds(_catchupFrom - current().catchup->start);
    return std::clamp(from + played, 0ms, catchupLength());
}

void PlayerSession::seekCatchup(Duration offset) {
    if (!_showing() || !catchup())
        return;
    // The end itself is no place to play from: the last second is.
    offset = std::clamp(offset, 0ms, std::max(0ms, catchupLength() - 1s));
    const Duration from = std::chrono::seconds(_catchupFrom - current().catchup->start);
    // A stream of known length (an archive served as a file) seeks in place.
    if (_engine->duration() > 0ms && offset >= from && offset - from <= _engine->duration()) {
        _engine->seek(offset - from);
        return;
    }
    if (_catchupAt(offset))
        _open(_intoOpening(offset), false, true);
}

std::optional<PlaybackEngine::Duration> PlayerSession::_intoOpening(Duration offset) const {
    // An archive addressed by the minute starts before the moment sought: the engine skips the
    // rest in a stream of known length. One without (streamed as if live) cannot seek, and a
    // start asked of it is worse than a few seconds too early.
    if (_engine->duration() <= 0ms)
        return std::nullopt;
    const Duration skip = offset - std::chrono::seconds(_catchupFrom - current().catchup->start);
    return skip > 0ms ? std::optional(skip) : std::nullopt;
}

bool PlayerSession::_catchupAt(Duration offset) {
    const PlayItem::Catchup& programme = *current().catchup;
    const qint64 at =
        programme.start + std::chrono::duration_cast<std::chrono::seconds>(offset).count();
    const auto opening = _context ? _context->catchupFrom(current(), at) : std::nullopt;
    if (opening) {
        _catchupUrl = opening->url;
        _catchupFrom = opening->start;
        return true;
    }
    if (offset <= 0ms) {
        // Without another address, the item's own plays the programme from its start.
        _catchupUrl.clear();
        _catchupFrom = programme.start;
        return true;
    }
    return false;
}

void PlayerSession::_saveProgress() {
    // Before the opening shows a frame the engine's figures are not this item's progress
    // (a reconnection reads zero), and a zero would make the library forget the real one.
    const QString& key = current().progressKey;
    if (key.isEmpty() || !_started || _ended || !_engine || !_context)
        return;
    _context->saveProgress(key, _engine->position().count(), _engine->duration().count());
}

void PlayerSession::close() {
    if (_phase == Phase::Closed)
        return;
    const bool wasShowing = _phase == Phase::Showing;
    // Set first, so that whatever the calls below trigger finds _showing() false.
    _phase = Phase::Closed;
    if (wasShowing && _gate)
        _gate->playerClosed();
    _progressTimer.stop();
    _cancelRetry();
    _stallTimer.stop();
    _countTimer.stop();
    if (!_engine)
        return;
    if (wasShowing) {
        // Read now, while the engine still answers; handed over once the teardown is done,
        // whether or not this session still exists then.
        const QString key = current().progressKey;
        if (!key.isEmpty() && _started && !_ended && _context) {
            const qint64 position = _engine->position().count();
            const qint64 duration = _engine->duration().count();
            QTimer::singleShot(0, _context.data(), [context = _context, key, position, duration] {
                context->saveProgress(key, position, duration);
            });
        }
    }
    disconnect(_errors);
    disconnect(_changes);
    disconnect(_ends);
    // Comes last because the engine may not be used afterwards; it also runs for a session that
    // was never started.
    _engine->dispose();
}

void PlayerSession::_cancelRetry() {
    _retryTimer.stop();
    ++_attempt;
}

std::optional<PlaybackEngine::Duration> PlayerSession::_restartPosition() const {
    if (catchup())
        return catchupPosition();
    if (_live)
        return std::nullopt;
    if (const Duration position = _engine->position(); position > 0ms)
        return position;
    if (_lastPosition > 0ms)
        return _lastPosition;
    return std::nullopt;
}
