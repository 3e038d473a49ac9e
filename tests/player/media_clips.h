/*
 * Runs the ffmpeg command line to synthesise test media in a directory the caller supplies. make()
 * encodes a transport stream, then an MP4 with extra tracks, and last writes a file of meaningless
 * bytes, returning the paths in one struct. Both encodings go through run(), and the first failure
 * ends the sequence with ffmpeg's stderr text in error. The paths are not deleted here, so the
 * directory must outlive their use.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Short clips made by ffmpeg on the spot, so the tests play real H.264/AAC media.
struct MediaClips {
    QString ts;       // H.264/AAC in MPEG-TS, 4 s
    QString mp4;      // two audio tracks (eng titled "English", ara) and an eng subtitle
    QString notMedia; // bytes no demuxer recognises
    QString error;

    static MediaClips make(const QDir& dir) {
        MediaClips clips;
        const QString video = QStringLiteral("testsrc=size=320x240:rate=25:duration=4");
        const QString tone = QStringLiteral("sine=frequency=%1:duration=4");
        clips.ts = dir.filePath(QStringLiteral("clip.ts"));
        // At 25 frames a second, a keyframe interval of 25 gives one keyframe per second.
        if (!run({"-f", "lavfi", "-i", video, "-f", "lavfi", "-i", tone.arg(440), "-c:v", "libx264",
                  "-preset", "ultrafast", "-g", "25", "-c:a", "aac", clips.ts},
                 &clips.error))
            return clips;

        const QString srt = dir.filePath(QStringLiteral("subs.srt"));
        QFile subs(srt);
        subs.open(QIODevice::WriteOnly);
        subs.write("1\n00:00:00,000 --> 00:00:03,500\nHello\n\n");
        subs.close();
        clips.mp4 = dir.filePath(QStringLiteral("clip.mp4"));
        // Inputs are numbered in order: 0 picture, 1 and 2 the tones, 3 the subtitles. The
        // explicit maps keep both tones, since ffmpeg by default picks one audio stream, and fix
        // the output order that the metadata indexes rely on.
        if (!run({"-f",
                  "lavfi",
                  "-i",
                  video,
                  "-f",
                  "lavfi",
                  "-i",
                  tone.arg(440),
                  "-f",
                  "lavfi",
                  "-i",
                  tone.arg(880),
                  "-i",
                  srt,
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
                  clips.mp4},
                 &clips.error))
            return clips;

        // Set last, so a non-empty path here means both encodings succeeded.
        clips.notMedia = dir.filePath(QStringLiteral("garbage.ts"));
        QFile garbage(clips.notMedia);
        garbage.open(QIODevice::WriteOnly);
        QByteArray bytes(64 * 1024, '\0');
        // 7919 % 251 is 138, so the bytes run 0, 138, 25, 163 and repeat after 251, which does not
        // line up with 188-byte transport packets.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919) % 251);
        garbage.write(bytes);
        return clips;
    }

private:
    static bool run(const QStringList& args, QString* error) {
        QProcess ffmpeg;
        // Overwriting without asking matters, as nobody could answer ffmpeg's prompt.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
        // Blocks for up to two minutes; a program that cannot start also counts as failure.
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
            *error = QString::fromUtf8(ffmpeg.readAllStandardError());
            return false;
        }
        return true;
    }
};
