#pragma once

#include "services/downloads/download_service.h"
#include "services/downloads/download_timings.h"

#include <QHash>

class DownloadNotifier;
class DownloadStore;
class DownloadTransfer;
class QNetworkAccessManager;

// The download service over HTTP. Files go in `<root>/<task directory>/<file name>`, the task
// records in `<root>/download_tasks.sqlite`; the root is made 0700 and every file in it 0600.
// Records hold no credentials (DownloadSource): those of older versions are rewritten at
// construction, and each transfer gets its full address from the resolver when it starts. Transfers
// run on the network manager's own thread; this object, its records and its file writes live on the
// thread that made it.
class HttpDownloadService : public DownloadService {
    Q_OBJECT
public:
    explicit HttpDownloadService(const QString& root, DownloadTimings timings = {},
                                 QObject* parent = nullptr);
    ~HttpDownloadService() override;

    // The application data folder, where the program keeps its downloads.
    static QString defaultRoot();

    void configureNotifications() override;
    void start() override;
    bool enqueue(const DownloadTask& task) override;
    bool pause(const DownloadTask& task) override;
    bool resume(const DownloadTask& task) override;
    bool cancel(const QString& taskId) override;
    bool deleteRecord(const QString& taskId) override;
    QList<DownloadRecord> records(const QString& group) const override;
    QString filePath(const DownloadTask& task) const override;
    QString fileFolder(const DownloadTask& task) const override;

private:
    void _run(const DownloadTask& task);
    void _onState(DownloadTransfer* transfer, DownloadState state, const QString& error);
    void _onProgress(DownloadTransfer* transfer);
    void _requeue();
    void _report(const DownloadUpdate& update, const QString& displayName);
    void _stop(const QString& taskId);
    void _forgetCredentials();

    QString _root;
    DownloadTimings _timings;
    DownloadStore* _store;
    QNetworkAccessManager* _network;
    DownloadNotifier* _notifier = nullptr;
    QHash<QString, DownloadTransfer*> _transfers;
    QHash<QString, int> _shownPercent;
    bool _started = false;
};
