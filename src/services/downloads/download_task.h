#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// One file the download service is asked to fetch. With fewer than two connections it is a
// single-connection task; otherwise a parallel task that fetches byte ranges of one file over
// `chunks` connections (2 … 4), cycling through `urls`.
struct DownloadTask {
    static constexpr int kMaxChunks = 4;

    QString taskId;
    // Kept without credentials; a task of an account has its full address built from the
    // account only when it runs (see DownloadSource).
    QString url;
    QStringList urls; // parallel tasks: the addresses the connections use
    QString account;  // the account the stream belongs to; empty for a plain address
    int chunks = 1;
    QString filename;
    QString directory = QStringLiteral("downloads");
    QString group = QStringLiteral("videos");
    QString displayName;
    QString metaData; // the caller's JSON text, kept as given
    QDateTime creationTime = QDateTime::currentDateTimeUtc();
    int retries = 5;
    QMap<QString, QString> headers = {{QStringLiteral("User-Agent"), QStringLiteral("Ombrix/1.0")}};
    bool allowPause = true;

    bool parallel() const { return chunks >= 2; }

    // A single-connection task, or a parallel one over min(chunks, 4) connections.
    static DownloadTask make(const QString& taskId, const QString& url, const QString& filename,
                             int chunks);

    // "taskType" is "DownloadTask" or "ParallelDownloadTask"; parallel tasks also carry "urls"
    // and "chunks", a task of an account its "account". The creation time is in milliseconds since
    // the epoch.
    QJsonObject toJson() const;
    QString toJsonText() const;
    // Absent for anything that is not one of the two task types or lacks an id or address.
    static std::optional<DownloadTask> fromJson(const QJsonObject& json);
    static std::optional<DownloadTask> fromJsonText(const QString& text);

    bool operator==(const DownloadTask&) const = default;
};

Q_DECLARE_METATYPE(DownloadTask)
