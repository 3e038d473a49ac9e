#pragma once

#include "player/playback_engine.h"

#include <QFuture>
#include <QList>

// A PlaybackEngine driven by hand: each setter announces itself through changed(), fail()
// reports an error, and every open() is recorded. Like the real engine, an opening reads
// position zero until the first frame (set the position to play).
class FakeEngine : public PlaybackEngine {
public:
    struct Opening {
        QString address;
        std::optional<Duration> start;
    };

    QList<Opening> opens;
    QList<Duration> seeks;
    int disposals = 0;
    // The tracks it lists, and what was chosen (a subtitle choice of none is "no").
    EngineTracks audio;
    EngineTracks subtitles;
    QStringList chosen;
    QVariantMap info{{"engine", "fake"}};

    using PlaybackEngine::PlaybackEngine;

    void setPosition(Duration position) {
        _position = position;
        emit changed();
    }
    void setDuration(Duration duration) {
        _duration = duration;
        emit changed();
    }
    void setBuffering(bool buffering) {
        _buffering = buffering;
        emit changed();
    }
    void setPlaying(bool playing) {
        _playing = playing;
        emit changed();
    }
    // Playing at a position, in one event.
    void play(Duration position) {
        _buffering = false;
        _playing = true;
        _position = position;
        emit changed();
    }
    void fail() { emit error(); }
    void end() { emit ended(); }

    QFuture<void> open(const QString& address, std::optional<Duration> start = {}) override {
        opens.append({address, start});
        _position = Duration(0);
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> playOrPause() override {
        _playing = !_playing;
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> pause() override {
        _playing = false;
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> seek(Duration position) override {
        seeks.append(position);
        _position = position;
        return QtFuture::makeReadyFuture();
    }

    Duration position() const override { return _position; }
    Duration duration() const override { return _duration; }
    bool buffering() const override { return _buffering; }
    bool playing() const override { return _playing; }

    EngineTracks audioTracks() const override { return audio; }
    EngineTracks subtitleTracks() const override { return subtitles; }
    QFuture<void> selectAudio(const EngineTrack& track) override {
        chosen << "audio:" + track.id;
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> selectSubtitle(const std::optional<EngineTrack>& track) override {
        chosen << "sub:" + (track ? track->id : QStringLiteral("no"));
        return QtFuture::makeReadyFuture();
    }
    bool subtitlesOff() const override { return true; }
    QVariantMap streamInfo() const override { return info; }
    // Tracks appear, as when a stream's list arrives.
    void setTracks(EngineTracks a, EngineTracks s) {
        audio = std::move(a);
        subtitles = std::move(s);
        emit changed();
    }
    void dispose() override { ++disposals; }

private:
    Duration _position{0};
    Duration _duration{0};
    bool _buffering = false;
    bool _playing = false;
};
