#pragma once

#include "services/files/folder_guard.h"
#include "services/recording/hls_playlist.h"
#include "services/recording/recorder_options.h"
#include "services/recording/recording.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One part of one recording: writes a live stream's own bytes into "<path>.part" as they come,
// an MPEG-TS body as received or, for an HLS playlist, its segments in order, each whole. A
// dropped or silent stream is reconnected with growing waits for as long as the recording runs.
// Stopping renames the part file to `path`; a fault (no room left on the disk, a write refused)
// stops it the same way, keeping what was written. Nothing is written outside `folder`.
class StreamRecorder : public QObject {
    Q_OBJECT
public:
    StreamRecorder(const QString& url, const QString& folder, const QString& path,
                   QNetworkAccessManager* network, const RecorderOptions& options,
                   QObject* parent = nullptr);
    ~StreamRecorder() override;

    void start();
    // Ends as planned: the part becomes the file.
    void stop();

    qint64 bytes() const { return _bytes; }
    bool ended() const { return _ended; }
    bool hls() const { return _hls; }

signals:
    // Bytes went to the disk.
    void progressed();
    // The stream dropped; a reconnection follows.
    void reconnecting();
    // Exactly once: Done, or Failed with a translation key saying why.
    void finished(RecordingState state, const QString& error);

private:
    enum class Fetch { Stream, Playlist, Segment };

    void _get(const QUrl& url, Fetch what);
    void _onData();
    void _onFinished();
    void _onPlaylist(const QByteArray& text);
    void _nextSegment();
    bool _write(const QByteArray& data);
    void _retry();
    void _dropReply();
    void _finish(RecordingState state, const QString& error = {});

    QUrl _url;
    QUrl _playlistUrl;
    FolderGuard _folder;
    QString _path;
    QNetworkAccessManager* _network;
    RecorderOptions _options;
    QFile _file;
    QPointer<QNetworkReply> _reply;
    Fetch _fetch = Fetch::Stream;
    QByteArray _body;                  // a playlist's or a segment's bytes until it is whole
    QList<QPair<qint64, QUrl>> _queue; // HLS segments to fetch, by sequence number
    qint64 _nextSequence = -1;
    qint64 _bytes = 0;
    int _attempts = 0;
    bool _sniffed = false;
    bool _hls = false;
    bool _ended = false;
    QTimer _retryTimer;
    QTimer _stallTimer;
    QTimer _reloadTimer;
};
