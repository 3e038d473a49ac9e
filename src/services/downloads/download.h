#pragma once

#include "services/downloads/download_state.h"
#include "services/downloads/download_task.h"

#include <QString>
#include <QVariantMap>

// One entry of the download list: the task handed (or to be handed) to the download service
// and what is known of it.
struct Download {
    DownloadTask task;
    QVariantMap meta; // decoded from the task's metadata text
    DownloadState status = DownloadState::Enqueued;
    double progress = 0;      // 0 … 1
    qint64 expectedSize = -1; // bytes; −1 while unknown
    QString path;             // the local file once complete
    bool waiting = false;     // queued here, not yet handed to the service

    // Not complete, paused or in the failed group.
    bool active() const;
    // Active and with the service.
    bool busy() const { return active() && !waiting; }
    QString key() const { return meta.value(QStringLiteral("key")).toString(); }
    QString title() const;
    QString subtitle() const { return meta.value(QStringLiteral("subtitle")).toString(); }
    QString progressKey() const { return meta.value(QStringLiteral("progressKey")).toString(); }
    QString image() const { return meta.value(QStringLiteral("image")).toString(); }

    // Unreadable metadata gives an empty map.
    static QVariantMap decodeMeta(const QString& text);
};
