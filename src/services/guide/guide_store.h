#pragma once

#include "services/guide/guide_import.h"
#include "services/guide/guide_queries.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>

// The full TV guide of a playlist, kept in a folder (the app's data folder): replaced from a
// downloaded guide file, asked what is on. All the work runs on worker threads; answers come
// as futures, and `replaced` tells the UI thread a new guide is in place.
//
// That work runs on the store's own threads, and the store waits for it when it goes (an
// import under way stops first): each step holds a database connection, and Qt SQL closes
// every connection left from the main thread as the application object goes, under a query
// still running on a worker. Destroy the store before the application object.
class GuideStore : public QObject {
    Q_OBJECT
public:
    explicit GuideStore(QString folder, QObject* parent = nullptr);
    ~GuideStore() override;

    const QString& folder() const { return _folder; }

    // Reads the guide file (plain or gzip) into a new database; the current guide stays until
    // the whole file was read.
    QFuture<GuideImportResult> replaceFrom(const QString& path);

    QFuture<QHash<QString, NowNext>> nowNext(const QStringList& channelIds, qint64 at,
                                             qint64 shiftSeconds = 0) const;
    QFuture<QList<GuideProgramme>> programmes(const QString& channelId, qint64 from, qint64 to,
                                              qint64 shiftSeconds = 0) const;
    QFuture<QList<GuideChannel>> channels() const;

signals:
    void replaced();

private:
    QString _folder;
    std::shared_ptr<std::atomic<bool>> _closing = std::make_shared<std::atomic<bool>>(false);
    mutable QThreadPool _workers;
};
