/*
 * Takes the place of the download service without network or disk. Each command adds a line such
 * as "pause movie" to calls and answers at once, so a test can read which commands came and in
 * what order. No task moves by itself: the test fills stored before the code under test asks for
 * records, and calls report() to emit updated() as a transfer would.
 */
#pragma once

#include "services/downloads/download_service.h"

#include <QStringList>

// A download service that only records what it is asked; the test plays its reports.
class FakeDownloadService : public DownloadService {
    Q_OBJECT
public:
    explicit FakeDownloadService(QString root, QObject* parent = nullptr)
        : DownloadService(parent), _root(std::move(root)) {}

    void configureNotifications() override { calls << QStringLiteral("notifications"); }
    void start() override { calls << QStringLiteral("start"); }
    bool enqueue(const DownloadTask& task) override {
        enqueued << task;
        calls << QStringLiteral("enqueue ") + task.taskId;
        return true;
    }
    bool pause(const DownloadTask& task) override {
        calls << QStringLiteral("pause ") + task.taskId;
        return true;
    }
    bool resume(const DownloadTask& task) override {
        calls << QStringLiteral("resume ") + task.taskId;
        return canResume;
    }
    bool cancel(const QString& taskId) override {
        calls << QStringLiteral("cancel ") + taskId;
        return true;
    }
    bool deleteRecord(const QString& taskId) override {
        calls << QStringLiteral("delete ") + taskId;
        return true;
    }
    // Only the group "videos" has records. They are what the test put in stored; enqueue() and
    // deleteRecord() do not change them.
    QList<DownloadRecord> records(const QString& group) const override {
        return group == QStringLiteral("videos") ? stored : QList<DownloadRecord>{};
    }
    QString filePath(const DownloadTask& task) const override {
        return fileFolder(task) + '/' + task.filename;
    }
    QString fileFolder(const DownloadTask& task) const override {
        return _root + '/' + task.directory;
    }

    void report(const QString& taskId, DownloadState state) {
        emit updated(DownloadUpdate::stateChange(taskId, state));
    }
    void report(const QString& taskId, double progress, qint64 expectedSize) {
        emit updated(DownloadUpdate::progressChange(taskId, progress, expectedSize));
    }
    QStringList enqueuedIds() const {
        QStringList ids;
        for (const DownloadTask& t : enqueued)
            ids << t.taskId;
        return ids;
    }

    QList<DownloadRecord> stored;
    QList<DownloadTask> enqueued;
    QStringList calls;
    // The answer of resume(): false plays a task that cannot continue. The call is recorded either
    // way.
    bool canResume = true;

private:
    QString _root;
};
