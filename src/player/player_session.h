#pragma once

#include "models/play_item.h"
#include "player/playback_engine.h"
#include "services/faults/play_error.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <chrono>
#include <optional>

class PlayerContext;
class UpdateGate;

// How long the session waits. Tests pass scaled-down ones.
struct SessionTimings {
    using ms = std::chrono::milliseconds;
    ms stallBeforeStart{45'000}; // buffering before the first frame of an opening
    ms stallAfterStart{15'000};  // buffering once it played
    ms retryStep{2'000};         // reconnection n (from 0) waits (n + 1) steps
    ms progressEvery{10'000};    // periodic save of the resume position
    ms overlayHide{5'000};       // the overlay hides this long after it was last shown
    ms infoPoll{1'000};          // the information panel reads the engine this often
    int nextEpisodeCount{10};    // steps counted down before the next episode plays
    ms countStep{1'000};         // one step of that count
};

// The player screen's playback policy: opens items on the engine, watches its events,
// reconnects after failures, hands over to the error view, keeps recents and resume positions,
// and moves through the list (zapping). The screen draws; this decides.
class PlayerSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(int index READ index NOTIFY indexChanged FINAL)
    Q_PROPERTY(int count READ count CONSTANT FINAL)
    Q_PROPERTY(QVariantMap currentItem READ currentItem NOTIFY itemChanged FINAL)
    // The list is of channels: up and down zap.
    Q_PROPERTY(bool live READ live CONSTANT FINAL)
    // The current item is a past programme from a channel's archive.
    Q_PROPERTY(bool catchup READ catchup NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY reconnectingChanged FINAL)
    Q_PROPERTY(bool errorShown READ errorShown NOTIFY errorShownChanged FINAL)
    Q_PROPERTY(int retries READ retries NOTIFY retriesChanged FINAL)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged FINAL)
    Q_PROPERTY(qint64 failurePosition READ failurePositionMs NOTIFY failurePositionChanged FINAL)
    // Why the shown error happened, once the diagnosis has told: a play-error class or empty.
    Q_PROPERTY(QString errorReason READ errorReason NOTIFY diagnosisChanged FINAL)
    // The engine waits for data (opening, buffering) or a reconnection is pending, and no
    // error is shown: a pause or the end is no wait.
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged FINAL)
    // Steps left before the next item plays, counted from the end of an episode; zero: no count.
    Q_PROPERTY(int nextIn READ nextIn NOTIFY nextInChanged FINAL)

public:
    using Duration = PlaybackEngine::Duration;
    static constexpr int kMaxRetries = 5;

    // The engine, context and gate are not owned; one destroyed first is left alone (they are
    // watched). Closing disposes the engine.
    PlayerSession(PlaybackEngine* engine, PlayerContext* context, UpdateGate* gate,
                  QList<PlayItem> items, int index, bool live, std::optional<Duration> start,
                  SessionTimings timings = {}, QObject* parent = nullptr);
    ~PlayerSession() override;

    int index() const { return _index; }
    int count() const { return int(_items.size()); }
    const PlayItem& current() const { return _items.at(_index); }
    QVariantMap currentItem() const {
        return _items.isEmpty() ? QVariantMap() : current().toVariant();
    }
    bool live() const { return _live; }
    bool reconnecting() const { return _reconnecting; }
    bool errorShown() const { return _errorShown; }
    int retries() const { return _retries; }
    bool started() const { return _started; }
    Duration failurePosition() const { return _failurePosition; }
    qint64 failurePositionMs() const { return _failurePosition.count(); }
    // Empty while the error view is not up or its diagnosis has not come back.
    const PlayDiagnosis& diagnosis() const { return _diagnosis; }
    QString errorReason() const { return _diagnosis.reason; }
    bool waiting() const { return _waiting; }
    int nextIn() const { return _nextIn; }

    bool catchup() const { return !_items.isEmpty() && current().catchup.has_value(); }
    // A catch-up item's own time line, from its programme's start to its end; zero for others.
    Duration catchupLength() const;
    // How far into the programme playback is, within 0 … catchupLength().
    Duration catchupPosition() const;
    // To `offset` into the programme: inside the opened stream when the engine can seek in it,
    // else by opening the archive anew from that moment.
    void seekCatchup(Duration offset);
    // From a catch-up item to its channel's live stream.
    Q_INVOKABLE void goLive();

    Q_INVOKABLE void start();
    // The error view's retry: opens the item again with a fresh count of reconnections.
    Q_INVOKABLE void retry();
    // To the previous (-1) or next (+1) item, wrapping around the list.
    Q_INVOKABLE void zap(int step);
    // Teardown; a second call does nothing.
    Q_INVOKABLE void close();
    // The count to the next item: plays it now, or gives it up and ends the player.
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void cancelNext();
    // The program went to the background: pauses, and nothing resumes by itself later.
    void pauseForBackground();

signals:
    void indexChanged();
    // The item at the index changed, moving through the list or from catch-up to live.
    void itemChanged();
    void reconnectingChanged();
    void errorShownChanged();
    void retriesChanged();
    void startedChanged();
    void failurePositionChanged();
    // Every opening, reconnections included: the overlay shows.
    void opened();
    void diagnosisChanged();
    void waitingChanged();
    void nextInChanged();
    // The item played to its end and nothing follows it: the screen closes.
    void finished();

private:
    enum class Phase { Idle, Showing, Closed };

    // Still on screen with an engine to drive: every event and timer checks this first.
    bool _showing() const { return _phase == Phase::Showing && _engine; }
    // `again`: the same item opened anew (a reconnection, a seek), not counted as a new start.
    void _open(std::optional<Duration> start, bool retry, bool again = false);
    void _moveTo(int index);
    // The archive address from `offset` into the current catch-up programme; false (nothing
    // changed) when there is none.
    bool _catchupAt(Duration offset);
    // Where in the current catch-up opening `offset` into the programme lies; none at its start.
    std::optional<Duration> _intoOpening(Duration offset) const;
    void _onChange();
    void _onEnded();
    void _countDown();
    void _stopCount();
    void _updateWaiting();
    void _watchBuffering();
    void _fail();
    void _reconnect();
    void _saveProgress();
    void _cancelRetry();
    void _diagnose();
    void _setDiagnosis(PlayDiagnosis diagnosis);
    std::optional<Duration> _restartPosition() const;

    template <typename T> void _assign(T& field, T value, void (PlayerSession::*changed)()) {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }

    QPointer<PlaybackEngine> _engine;
    QPointer<PlayerContext> _context;
    QPointer<UpdateGate> _gate;
    QList<PlayItem> _items;
    const bool _live;
    const std::optional<Duration> _start;
    const SessionTimings _timings;

    Phase _phase = Phase::Idle;
    int _index = 0;
    bool _errorShown = false;
    Duration _failurePosition{0};
    PlayDiagnosis _diagnosis;
    int _retries = 0;
    bool _reconnecting = false;
    bool _lastBuffering = false;
    bool _started = false;
    bool _waiting = false;
    // Played to its end: its resume position is gone and is not saved again.
    bool _ended = false;
    int _nextIn = 0;
    Duration _lastPosition{0};
    // The current catch-up item's opening: its address (empty: the item's own) and the moment
    // of the programme it starts at, in seconds since 1970.
    QString _catchupUrl;
    qint64 _catchupFrom = 0;
    // Where the pending reconnection reopens the item.
    std::optional<Duration> _restart;
    // Changes whenever a pending reconnection is called off, so a probe answering afterwards
    // cannot reopen for a failure that is over.
    quint64 _attempt = 0;

    QTimer _retryTimer;
    QTimer _stallTimer;
    QTimer _progressTimer;
    QTimer _countTimer;
    QMetaObject::Connection _errors;
    QMetaObject::Connection _changes;
    QMetaObject::Connection _ends;
};
