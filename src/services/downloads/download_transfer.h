#pragma once

#include "services/downloads/download_part.h"
#include "services/downloads/download_state.h"
#include "services/downloads/download_task.h"
#include "services/downloads/download_timings.h"
#include "services/files/folder_guard.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

// One run of one task: fetches the file into "<path>.part" over one connection, or over up to
// four for a parallel task, each writing its own byte range in place. Transient failures (a
// dropped connection, a body cut short, a server error) are retried with growing waits, each
// continuing from the bytes already on disk. The part file becomes the file only when every
// range is in and its length is the expected one. A parallel task needs byte ranges: a server
// that ignores them fails it, so that it can be retried over one connection. Nothing is written,
// renamed or deleted outside `folder`.
class DownloadTransfer : public QObject {
    Q_OBJECT
public:
    // `parts` and `expectedSize` are what an earlier run recorded; empty and −1 to start afresh.
    DownloadTransfer(const DownloadTask& task, const QString& folder, const QString& path,
                     QList<DownloadPart> parts, qint64 expectedSize, QNetworkAccessManager* network,
                     const DownloadTimings& timings, QObject* parent = nullptr);
    ~DownloadTransfer() override;

    void start();
    // Stops and keeps the part file and the ranges for a later run; ends in paused.
    void pause();
    // Stops and removes the part file; ends in canceled.
    void cancel();

    const DownloadTask& task() const { return _task; }
    const QList<DownloadPart>& parts() const { return _parts; }
    qint64 expectedSize() const { return _total; }
    double progress() const;
    bool ended() const { return _ended; }
    // It ended failed because its file could not be written here.
    bool localFailure() const { return _localFailure; }

signals:
    // Running and waitingToRetry while it works, then exactly one end state.
    void stateChanged(DownloadState state, const QString& error);
    // Throttled to the progress interval; the parts are then on disk.
    void progressed();

private:
    struct Connection;

    void _launch();
    void _request(int part, bool probe);
    void _onMetaData(Connection* c);
    void _onData(Connection* c);
    void _onFinished(Connection* c);
    bool _checkHeaders(Connection* c);
    bool _write(Connection* c, const QByteArray& data);
    void _drop(Connection* c);
    void _dropAll();
    void _retry(const QString& reason);
    void _restartFromZero();
    void _complete();
    void _end(DownloadState state, const QString& error = {});
    void _failHere(const QString& error);
    bool _openFile();
    void _tick();

    DownloadTask _task;
    FolderGuard _folder;
    QString _path;
    QList<DownloadPart> _parts;
    qint64 _total;
    QNetworkAccessManager* _network;
    DownloadTimings _timings;
    QFile _file;
    QList<Connection*> _connections;
    QTimer _progressTimer;
    QTimer _retryTimer;
    int _attempts = 0;
    int _restarts = 0;
    qint64 _doneAtFailure = -1;
    bool _changed = false;
    bool _ended = false;
    bool _localFailure = false;
};
