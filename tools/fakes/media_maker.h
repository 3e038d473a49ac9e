#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// Real H.264/AAC media made by ffmpeg and kept in a folder, so the demo and the tests play real
// video without shipping any. Each file is made once: later calls, and later runs given the same
// folder, reuse it. Files are written under a temporary name and renamed when complete, so a
// file cut short by a crash is never taken for a made one. An empty path means it could not be
// made; error() says why.
class MediaMaker {
public:
    static constexpr QSize kSize{640, 360};
    static constexpr int kLiveSeconds = 4;

    // `movieSeconds` is the length of both movies; `program` is the ffmpeg to run.
    explicit MediaMaker(QString folder, int movieSeconds = 30,
                        QString program = QStringLiteral("ffmpeg"));

    // H.264/AAC in MPEG-TS, kLiveSeconds long, a moving test pattern: sent over and over, it
    // is a live channel.
    QString liveSegment();
    // MP4 (index first) with two audio tracks, "eng" titled "English" and "ara", and an "eng"
    // subtitle track.
    QString movieWithTracks();
    // MP4 (index first) with one video and one audio track.
    QString plainMovie();
    // Bytes no demuxer recognises, named like a transport stream.
    QString notMedia();

    int movieSeconds() const { return _movieSeconds; }
    QString error() const { return _error; }
    // How many files this maker has had ffmpeg make (cached ones are not counted).
    int made() const { return _made; }

private:
    QString _make(const QString& name, const QStringList& arguments);
    bool _run(const QStringList& arguments);
    QString _video(int seconds) const;
    QString _tone(int frequency, int seconds) const;

    QString _folder;
    int _movieSeconds;
    QString _program;
    QString _error;
    int _made = 0;
};
