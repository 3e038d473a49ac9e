#pragma once

#include "services/downloads/download.h"
#include "services/downloads/download_update.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class DownloadService;
class Preferences;

// The movie and episode downloads, newest first. Hands them to the download service one at a
// time, follows its reports, and restores the whole list at start from the service's records
// and the waiting list kept in the preferences. Observers hear `changed` whenever the list or
// an entry changes. File names come from SafeFileName; tasks are kept without credentials
// (DownloadSource).
class Downloads : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
public:
    static inline const QString kWaitingKey = QStringLiteral("downloadsWaiting");

    Downloads(DownloadService* service, Preferences* preferences, QObject* parent = nullptr);

    // First call only: subscribes to the service, starts it and restores the list.
    void start();
    bool started() const { return _started; }

    void add(int chunks, const QString& ext, const QString& image, const QString& key,
             const QString& progressKey, const QString& subtitle, const QString& title,
             const QString& url);
    // Only for a download the service has.
    void pause(const Download& download);
    // Continues it, or queues it again from scratch when it failed or cannot be continued.
    void resume(const Download& download);
    // Forgets it and deletes its file.
    void remove(const Download& download);
    // Stops and forgets every download of the account that is not complete; complete files stay.
    void forgetAccount(const QString& accountId);
    std::optional<Download> byKey(const QString& key) const;

    const QList<Download>& list() const { return _list; }
    int count() const { return int(_list.size()); }
    DownloadService* service() const { return _service; }

    // The creation time of new tasks (tests set it).
    void setClock(std::function<QDateTime()> clock) { _clock = std::move(clock); }

signals:
    void changed();

private:
    void _update(const DownloadUpdate& update);
    void _next();
    void _saveWaiting();
    qsizetype _indexOf(const QString& taskId) const;
    // The task's file; empty when its path would lie outside the service's folder.
    QString _fileOf(const DownloadTask& task) const;

    DownloadService* _service;
    Preferences* _preferences;
    QList<Download> _list;
    std::function<QDateTime()> _clock;
    bool _started = false;
};
