#pragma once

#include "player/engine_error.h"
#include "player/engine_track.h"

#include <QFuture>
#include <QObject>
#include <QVariantMap>
#include <chrono>
#include <optional>

// Everything played inside the program goes through this interface. The getters answer at once
// from the last known state; the commands complete later. Failures never come back from open:
// they arrive as error() or show as the engine staying in buffering.
class PlaybackEngine : public QObject {
    Q_OBJECT

public:
    using Duration = std::chrono::milliseconds;

    using QObject::QObject;
    ~PlaybackEngine() override = default;

    // True for a plain file path: anything without "://".
    static bool isLocalFile(const QString& address);

    virtual QFuture<void> open(const QString& address, std::optional<Duration> start = {}) = 0;
    virtual QFuture<void> playOrPause() = 0;
    // Stays paused when it already is, even when asked again before the player has answered.
    virtual QFuture<void> pause() = 0;
    virtual QFuture<void> seek(Duration position) = 0;

    virtual Duration position() const = 0;
    virtual Duration duration() const = 0; // zero while unknown
    virtual bool buffering() const = 0;
    virtual bool playing() const = 0;

    virtual EngineTracks audioTracks() const = 0;
    virtual EngineTracks subtitleTracks() const = 0;
    // Both fail with EngineError when the track is no longer in the player's list.
    virtual QFuture<void> selectAudio(const EngineTrack& track) = 0;
    virtual QFuture<void> selectSubtitle(const std::optional<EngineTrack>& track) = 0;
    virtual bool subtitlesOff() const = 0;

    virtual QVariantMap streamInfo() const = 0;

    // Ends the engine; nothing may be called afterwards.
    virtual void dispose() = 0;

signals:
    // Position, duration, playing, buffering, the track list or the selected tracks changed.
    void changed();
    // One for each error the player reports; the message goes to the log only.
    void error();
    // The media played to its end without an error. A live channel never ends: for one this
    // means the server stopped sending.
    void ended();
};
