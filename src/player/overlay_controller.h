#pragma once

#include "player/fit_mode.h"
#include "player/playback_engine.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

class InfoPanel;
class PlayerSession;
class TrackChooser;

// The player overlay's decisions: when it shows and hides, what the remote's keys do for live
// channels and for movies, relative seeks kept inside the media, the fit mode, the times shown
// and when back may close the screen. QML draws the overlay and moves the focus it is told to.
class OverlayController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged FINAL)
    // A control of the overlay has the focus (set by the screen).
    Q_PROPERTY(bool holdsFocus READ holdsFocus WRITE setHoldsFocus NOTIFY holdsFocusChanged FINAL)
    Q_PROPERTY(VideoFit::FitMode fitMode READ fitMode NOTIFY fitModeChanged FINAL)
    // A live channel plays: no time line. A catch-up programme of a channel list is not live.
    Q_PROPERTY(bool live READ live NOTIFY itemChanged FINAL)
    // A past programme from a channel's archive plays, on its own time line, with "Live".
    Q_PROPERTY(bool catchup READ catchup NOTIFY itemChanged FINAL)
    // Previous and next exist: the list holds more than one item.
    Q_PROPERTY(bool canStep READ canStep CONSTANT FINAL)
    Q_PROPERTY(bool playing READ playing NOTIFY progressChanged FINAL)
    Q_PROPERTY(QString positionText READ positionText NOTIFY progressChanged FINAL)
    Q_PROPERTY(QString durationText READ durationText NOTIFY progressChanged FINAL)
    // The seek bar: disabled with an unknown duration, then 0 of 1.
    Q_PROPERTY(bool seekEnabled READ seekEnabled NOTIFY progressChanged FINAL)
    Q_PROPERTY(double seekValue READ seekValue NOTIFY progressChanged FINAL)
    Q_PROPERTY(double seekMax READ seekMax NOTIFY progressChanged FINAL)

public:
    using Duration = PlaybackEngine::Duration;

    // What the screen still has to do for a key.
    enum KeyOutcome { Ignored, Handled, FocusTop, FocusPlay, OpenTracks, Close };
    Q_ENUM(KeyOutcome)

    static constexpr Duration kStep{10'000};      // the ±10 buttons and the arrows
    static constexpr Duration kLongStep{300'000}; // the arrows on the seek bar

    // None owned; the info panel and the tracks may be null (no panel, no choice).
    OverlayController(PlaybackEngine* engine, PlayerSession* session, InfoPanel* info,
                      TrackChooser* tracks, std::chrono::milliseconds hideAfter,
                      QObject* parent = nullptr);

    bool visible() const { return _visible; }
    bool holdsFocus() const { return _holdsFocus; }
    void setHoldsFocus(bool holds);
    FitMode fitMode() const { return _fit; }
    bool live() const;
    bool catchup() const;
    bool canStep() const;
    bool playing() const;
    QString positionText() const;
    QString durationText() const;
    bool seekEnabled() const;
    double seekValue() const;
    double seekMax() const;

    PlaybackEngine* engine() const { return _engine; }
    PlayerSession* session() const { return _session; }

    // Shows the overlay for the next five seconds.
    Q_INVOKABLE void show();
    Q_INVOKABLE void hide();
    // A tap or click on the picture.
    Q_INVOKABLE void tap();
    Q_INVOKABLE void cycleFit();
    // From the current position, kept within 0 … duration (no upper bound while unknown).
    Q_INVOKABLE void seekBy(qint64 stepMs);
    Q_INVOKABLE void seekTo(double positionMs);
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void play();
    Q_INVOKABLE void step(int by);
    // From a catch-up programme to its channel live.
    Q_INVOKABLE void goLive();
    // The root's key map; the focused control's keys never come here.
    Q_INVOKABLE KeyOutcome key(int key);
    // True when the screen may close; otherwise back closed the panel or hid the overlay.
    Q_INVOKABLE bool back();
    // Holds the overlay up while the chooser is open; false when there is nothing to choose.
    Q_INVOKABLE bool openTracks();

signals:
    void visibleChanged();
    void holdsFocusChanged();
    void fitModeChanged();
    void progressChanged();
    void itemChanged();
    // The overlay went away: the focus returns to the screen.
    void hidden();

private:
    QPointer<PlaybackEngine> _engine;
    QPointer<PlayerSession> _session;
    QPointer<InfoPanel> _info;
    QPointer<TrackChooser> _tracks;
    QTimer _hideTimer;
    bool _visible = true;
    bool _holdsFocus = false;
    FitMode _fit = FitMode::Contain;
};
