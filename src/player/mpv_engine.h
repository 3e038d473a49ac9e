#pragma once

#include "player/engine_options.h"
#include "player/playback_engine.h"
#include "player/view_style.h"
#include "services/async.h"

#include <QHash>
#include <QPromise>
#include <memory>

struct mpv_handle;
struct mpv_event;
struct mpv_event_property;

// PlaybackEngine on libmpv's client API. Everything runs on the thread that created it and
// nothing waits on mpv: commands and writes are asynchronous and their replies, like the
// observed state, arrive through the event queue that mpv's wakeup asks us to drain.
class MpvEngine : public PlaybackEngine {
    Q_OBJECT

public:
    // Shared so that the video item can keep the handle alive until its render context is gone.
    using Handle = std::shared_ptr<mpv_handle>;

    explicit MpvEngine(const EngineOptions& options, QObject* parent = nullptr);
    ~MpvEngine() override;

    static std::unique_ptr<MpvEngine> create(const EngineOptions& options);

    Handle handle() const { return _handle; }
    // The audio switch seeks back after this delay so the new track starts where we were.
    void setReseekDelay(Duration delay) { _reseekDelay = delay; }

    QFuture<void> open(const QString& address, std::optional<Duration> start = {}) override;
    QFuture<void> playOrPause() override;
    QFuture<void> pause() override;
    QFuture<void> seek(Duration position) override;

    Duration position() const override { return _position; }
    Duration duration() const override;
    bool buffering() const override;
    // With nothing loaded (never opened, or stopped by a failure) nothing plays.
    bool playing() const override { return _handle && !_paused && !_idleActive; }

    EngineTracks audioTracks() const override;
    EngineTracks subtitleTracks() const override;
    QFuture<void> selectAudio(const EngineTrack& track) override;
    QFuture<void> selectSubtitle(const std::optional<EngineTrack>& track) override;
    bool subtitlesOff() const override { return _sid == QLatin1String("no"); }

    QVariantMap streamInfo() const override;

    // The video view's fit and subtitle style; a setting mpv refuses is logged and skipped.
    void applyView(const ViewStyle& style);
    // The video item's render context exists. With the "libmpv" output mpv cannot open a
    // video before that, so openings wait for it (and count as buffering meanwhile).
    void attachVideo();

    void dispose() override;

private:
    struct Track {
        QString id;
        QString type;
        QString title;
        QString language;
        bool selected = false;
    };

    struct Opening {
        QByteArray address;
        std::optional<Duration> start;
    };

    void _drain();
    Async<void> _load(Opening opening);
    bool _endedEarly() const;
    void _dispatch(const mpv_event& event);
    void _onProperty(const mpv_event_property& property);
    void _onReply(quint64 id, int status);
    QFuture<void> _command(const QList<QByteArray>& args);
    QFuture<void> _setString(const char* name, const QByteArray& value);
    void _setView(const char* name, const QByteArray& value);
    quint64 _track(QPromise<void>&& promise);
    EngineTracks _tracksOf(const QString& type, const QString& current) const;
    bool _hasTrack(const QString& type, const QString& id) const;
    static QFuture<void> _failed(const QString& message);

    Handle _handle;
    bool _videoAttached = true;
    Opening _heldOpen; // waiting for the render context
    std::shared_ptr<QPromise<void>> _heldPromise;
    quint64 _loads = 0; // openings handed to mpv; only the latest loads its file
    Duration _reseekDelay{300};
    quint64 _nextReply = 1;
    QHash<quint64, std::shared_ptr<QPromise<void>>> _pending;

    Duration _position{0};
    Duration _duration{0};
    bool _paused = false;
    bool _pausedForCache = false;
    bool _coreIdle = false;
    bool _idleActive = true;
    bool _seekable = false;
    bool _partiallySeekable = false;
    qint64 _width = 0;
    qint64 _height = 0;
    QString _aid;
    QString _sid;
    QList<Track> _tracks;
    // What is known of the file now playing; kept when mpv unloads it, for its end.
    struct {
        Duration length{0}; // zero: not known
        Duration furthest{0};
    } _file;
    QHash<QByteArray, QString> _info; // stream information as mpv's text, by property name
};
