/*
 * Makes small test media with ffmpeg's own generated pictures and tones, so no source footage is
 * needed, and keeps the results in a folder for reuse. The ffmpeg recipes end in _make, which
 * returns a finished file if there is one and otherwise has _run encode it, blocking the caller.
 * An empty path means failure, with the reason in _error; a success leaves _error as it was, so
 * the path is what tells the two apart.
 */
#include "fakes/media_maker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {

// Generous: two busy cores may encode slowly, and a hung ffmpeg must not hang the caller.
constexpr int kTimeoutMs = 180000;
// Marks a file still being encoded, so that a half-written one is not found under its final name
// and reused.
const QString kPartial = QStringLiteral(".partial");

} // namespace

MediaMaker::MediaMaker(QString folder, int movieSeconds, QString program)
    : _folder(std::move(folder)), _movieSeconds(movieSeconds), _program(std::move(program)) {}

QString MediaMaker::_video(int seconds) const {
    return QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=%3")
        .arg(kSize.width())
        .arg(kSize.height())
        .arg(seconds);
}

QString MediaMaker::_tone(int frequency, int seconds) const {
    return QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds);
}

QString MediaMaker::liveSegment() {
    // Looped, the audio must end where the next pass's begins: at 32 kHz an AAC frame is
    // 1024 / 32000 s and the encoder adds one of its own at the start, so one frame less than
    // the video's length makes the two meet.
    const QString tone = QStringLiteral("sine=frequency=440:sample_rate=32000:duration=%1")
                             .arg(kLiveSeconds - 1024.0 / 32000.0);
    // The output format is named with -f because the file being written ends in ".partial", from
    // which ffmpeg could not tell it. At 25 frames a second, -g 25 puts keyframes at most one
    // second apart.
    return _make(QStringLiteral("live-%1s.ts").arg(kLiveSeconds),
                 {"-f", "lavfi", "-i", _video(kLiveSeconds), "-f", "lavfi", "-i", tone, "-c:v",
                  "libx264", "-preset", "ultrafast", "-g", "25", "-c:a", "aac", "-f", "mpegts"});
}

QString MediaMaker::plainMovie() {
    return _make(QStringLiteral("movie-%1s.mp4").arg(_movieSeconds),
                 {"-f",        "lavfi",      "-i",      _video(_movieSeconds),
                  "-f",        "lavfi",      "-i",      _tone(440, _movieSeconds),
                  "-c:v",      "libx264",    "-preset", "ultrafast",
                  "-g",        "25",         "-c:a",    "aac",
                  "-movflags", "+faststart", "-f",      "mp4"});
}

QString MediaMaker::movieWithTracks() {
    const QString name = QStringLiteral("movie-tracks-%1s.mp4").arg(_movieSeconds);
    // Looked up here as well as in _make, so that a finished movie does not cause the subtitle
    // file to be written again.
    if (QFileInfo::exists(QDir(_folder).filePath(name)))
        return QDir(_folder).filePath(name);
    QDir().mkpath(_folder);
    QSaveFile subs(QDir(_folder).filePath(QStringLiteral("subtitles.srt")));
    if (!subs.open(QIODevice::WriteOnly)) {
        _error = QStringLiteral("cannot write in %1").arg(_folder);
        return {};
    }
    subs.write("1\n00:00:00,000 --> 00:00:03,500\nHello\n\n");
    if (!subs.commit()) {
        _error = QStringLiteral("cannot write in %1").arg(_folder);
        return {};
    }
    // Inputs are numbered in order: 0 the picture, 1 the 440 Hz tone, 2 the 880 Hz tone, 3 the
    // subtitles. The explicit maps are needed because ffmpeg by default keeps just one audio
    // stream. Reordering the inputs means renumbering the maps, and the metadata indexes count
    // output streams of a kind, so s:a:1 is the 880 Hz tone.
    return _make(name, {"-f",
                        "lavfi",
                        "-i",
                        _video(_movieSeconds),
                        "-f",
                        "lavfi",
                        "-i",
                        _tone(440, _movieSeconds),
                        "-f",
                        "lavfi",
                        "-i",
                        _tone(880, _movieSeconds),
                        "-i",
                        subs.fileName(),
                        "-map",
                        "0:v",
                        "-map",
                        "1:a",
                        "-map",
                        "2:a",
                        "-map",
                        "3:s",
                        "-c:v",
                        "libx264",
                        "-preset",
                        "ultrafast",
                        "-g",
                        "25",
                        "-c:a",
                        "aac",
                        "-c:s",
                        "mov_text",
                        "-metadata:s:a:0",
                        "language=eng",
                        "-metadata:s:a:0",
                        "title=English",
                        "-metadata:s:a:1",
                        "language=ara",
                        "-metadata:s:s:0",
                        "language=eng",
                        "-movflags",
                        "+faststart",
                        "-f",
                        "mp4"});
}

// The bytes are the same on every run and repeat every 251: 0, 138, 25 and so on. A given value
// thus never recurs 188 bytes later, as the sync byte of MPEG-TS packets must.
QString MediaMaker::notMedia() {
    const QString path = QDir(_folder).filePath(QStringLiteral("not-media.ts"));
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(_folder);
    QSaveFile file(path);
    QByteArray bytes(64 * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 251);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        _error = QStringLiteral("cannot write %1").arg(path);
        return {};
    }
    return path;
}

// The name alone decides whether a file is reused, so a changed recipe has no effect while a file
// of the same name remains; that is why the lengths are part of the names.
QString MediaMaker::_make(const QString& name, const QStringList& arguments) {
    const QDir folder(_folder);
    const QString path = folder.filePath(name);
    if (QFileInfo::exists(path))
        return path;
    if (!QDir().mkpath(_folder)) {
        _error = QStringLiteral("cannot create the folder %1").arg(_folder);
        return {};
    }
    const QString partial = path + kPartial;
    QFile::remove(partial);
    if (!_run(arguments + QStringList{partial})) {
        QFile::remove(partial);
        return {};
    }
    // Counts finished encodes, not files found ready.
    ++_made;
    // Another maker on the same folder may have finished first: its file is as good.
    if (!QFile::rename(partial, path) && !QFileInfo::exists(path)) {
        _error = QStringLiteral("cannot rename %1").arg(partial);
        return {};
    }
    // After a successful rename there is nothing left to remove; this clears our copy when another
    // maker's file was kept.
    QFile::remove(partial);
    return path;
}

bool MediaMaker::_run(const QStringList& arguments) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::SeparateChannels);
    ffmpeg.start(_program,
                 QStringList{"-hide_banner", "-nostdin", "-loglevel", "error", "-y"} + arguments);
    if (!ffmpeg.waitForStarted()) {
        _error = QStringLiteral("%1 could not be started (%2): install ffmpeg to make the media")
                     .arg(_program, ffmpeg.errorString());
        return false;
    }
    if (!ffmpeg.waitForFinished(kTimeoutMs)) {
        ffmpeg.kill();
        // Waits for the killed process to end before the caller removes its partial file.
        ffmpeg.waitForFinished();
        _error = QStringLiteral("%1 took too long").arg(_program);
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        _error = QStringLiteral("%1 failed: %2")
                     .arg(_program, QString::fromUtf8(ffmpeg.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}
