#pragma once

#include "services/downloads/download_record.h"
#include "services/downloads/download_source.h"
#include "services/downloads/download_task.h"
#include "services/downloads/download_update.h"

#include <QList>
#include <QObject>

// The background download service the download manager hands its tasks to. Transfers run
// inside it; it reports each task's state and progress through `updated`, keeps a record of
// every task it was given and, once started, picks up the tasks an earlier run left unfinished.
class DownloadService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Turns on the system notifications of running, finished, failed and paused tasks.
    virtual void configureNotifications() {}
    // Re-attaches to the stored tasks; shortly afterwards requeues the unfinished ones.
    virtual void start() = 0;

    virtual bool enqueue(const DownloadTask& task) = 0;
    virtual bool pause(const DownloadTask& task) = 0;
    // Continues a paused or interrupted task; false when it cannot be continued.
    virtual bool resume(const DownloadTask& task) = 0;
    virtual bool cancel(const QString& taskId) = 0;
    virtual bool deleteRecord(const QString& taskId) = 0;
    virtual QList<DownloadRecord> records(const QString& group) const = 0;
    // Where the task's file lies once complete.
    virtual QString filePath(const DownloadTask& task) const = 0;
    // The folder the task's files must stay inside: nothing outside it is written or deleted.
    virtual QString fileFolder(const DownloadTask& task) const = 0;

    // Builds a task's full address from its account when its transfer starts.
    void setAddressResolver(DownloadSource::Resolver resolver) { _resolver = std::move(resolver); }

    // Nothing to grant on a desktop.
    virtual bool permissionsGranted() const { return true; }
    virtual void requestPermissions() {}

    static QString taskToJson(const DownloadTask& task) { return task.toJsonText(); }
    static std::optional<DownloadTask> taskFromJson(const QString& text) {
        return DownloadTask::fromJsonText(text);
    }

signals:
    void updated(const DownloadUpdate& update);

protected:
    DownloadSource::Resolver _resolver;
};
