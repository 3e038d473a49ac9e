#pragma once

#include "player/playback_engine.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

// The audio and subtitle choice of the player: whether there is one (two audio tracks or any
// subtitle track), and the tracks as the chooser lists them. Choices do not wait for the
// engine; a switch it refuses leaves playback as it was.
class TrackChooser : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasChoice READ hasChoice NOTIFY hasChoiceChanged FINAL)
    // Each {id, label, selected}, as read by the last refresh().
    Q_PROPERTY(QVariantList audio READ audio NOTIFY tracksChanged FINAL)
    Q_PROPERTY(QVariantList subtitles READ subtitles NOTIFY tracksChanged FINAL)
    Q_PROPERTY(bool subtitlesOff READ subtitlesOff NOTIFY tracksChanged FINAL)

public:
    explicit TrackChooser(PlaybackEngine* engine, QObject* parent = nullptr);

    static bool hasChoice(const EngineTracks& audio, const EngineTracks& subtitles) {
        return audio.size() >= 2 || !subtitles.isEmpty();
    }
    bool hasChoice() const { return _hasChoice; }
    QVariantList audio() const;
    QVariantList subtitles() const;
    bool subtitlesOff() const { return _subtitlesOff; }

    // Reads the lists afresh, as the chooser opens.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void chooseAudio(int index);
    // Below zero: subtitles off.
    Q_INVOKABLE void chooseSubtitle(int index);

signals:
    void hasChoiceChanged();
    void tracksChanged();

private:
    void _onEngineChanged();

    QPointer<PlaybackEngine> _engine;
    bool _hasChoice = false;
    EngineTracks _audio;
    EngineTracks _subtitles;
    bool _subtitlesOff = false;
};
