#pragma once

#include "services/downloads/download_part.h"
#include "services/downloads/download_record.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The download service's records in SQLite: each task with its last state, progress and
// expected size, and the byte ranges already on disk so that a later run continues where this
// one stopped. The one database connection belongs to this object and its thread. The store is
// kept in write-ahead-log mode and every change is one transaction, so a process killed at any
// moment leaves the last committed state behind, never half a record. The file, its journals
// and the folder it makes are readable by the user alone.
class DownloadStore : public QObject {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 1;

    explicit DownloadStore(const QString& path, QObject* parent = nullptr);
    ~DownloadStore() override;

    bool isOpen() const { return _open; }

    // Adds the task, or replaces it and forgets its parts.
    bool put(const DownloadRecord& record);
    // The task's own fields only; state, progress and parts stay.
    bool replaceTask(const DownloadTask& task);
    // Folds the write-ahead log into the database and empties it, so that nothing replaced
    // lingers in it.
    bool compact();
    bool setState(const QString& taskId, DownloadState state);
    // Progress with the parts it was measured from, together.
    bool saveProgress(const QString& taskId, double progress, qint64 expectedSize,
                      const QList<DownloadPart>& parts);
    bool remove(const QString& taskId);

    std::optional<DownloadRecord> record(const QString& taskId) const;
    QList<DownloadRecord> records(const QString& group) const;
    QList<DownloadRecord> all() const;
    // Tasks of every group still queued, running or waiting to retry.
    QList<DownloadRecord> unfinished() const;
    QList<DownloadPart> parts(const QString& taskId) const;

private:
    bool _migrate();
    bool _exec(const QString& sql) const;

    QString _connection;
    bool _open = false;
};
