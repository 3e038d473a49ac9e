/*
 * Creates download tasks and converts them to and from the JSON text kept in the store. The task
 * type written by toJson() follows from the number of connections, and fromJson() uses it to
 * decide whether to read the parallel fields. Reading is lenient: only an unknown type, a missing
 * id or a missing address rejects a task, while other gaps are filled with defaults.
 */
#include "services/downloads/download_task.h"

#include "models/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// Both names are part of the stored format; fromJson() rejects every other value.
const QString kSingle = QStringLiteral("DownloadTask");
const QString kParallel = QStringLiteral("ParallelDownloadTask");

} // namespace

DownloadTask DownloadTask::make(const QString& taskId, const QString& url, const QString& filename,
                                int chunks) {
    DownloadTask task;
    task.taskId = taskId;
    task.url = url;
    task.filename = filename;
    // A count of 0 becomes 1, a single connection, and 9 becomes 4.
    task.chunks = std::clamp(chunks, 1, kMaxChunks);
    // Parallel tasks take their addresses from the list, so it starts with the one known address.
    if (task.parallel())
        task.urls = QStringList{url};
    return task;
}

QJsonObject DownloadTask::toJson() const {
    QJsonObject headerObject;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        headerObject.insert(it.key(), it.value());
    QJsonObject json{
        {QStringLiteral("taskType"), parallel() ? kParallel : kSingle},
        {QStringLiteral("taskId"), taskId},
        {QStringLiteral("url"), url},
        {QStringLiteral("filename"), filename},
        {QStringLiteral("directory"), directory},
        {QStringLiteral("group"), group},
        {QStringLiteral("displayName"), displayName},
        {QStringLiteral("metaData"), metaData},
        {QStringLiteral("creationTime"), creationTime.toMSecsSinceEpoch()},
        {QStringLiteral("retries"), retries},
        {QStringLiteral("headers"), headerObject},
        {QStringLiteral("allowPause"), allowPause},
    };
    // A plain address writes no account key, and fromJson() reads the missing key as an empty
    // account.
    if (!account.isEmpty())
        json.insert(QStringLiteral("account"), account);
    if (parallel()) {
        json.insert(QStringLiteral("urls"), QJsonArray::fromStringList(urls));
        json.insert(QStringLiteral("chunks"), chunks);
    }
    return json;
}

QString DownloadTask::toJsonText() const {
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

std::optional<DownloadTask> DownloadTask::fromJson(const QJsonObject& json) {
    const QString type = json.value(QStringLiteral("taskType")).toString();
    if (type != kSingle && type != kParallel)
        return std::nullopt;
    DownloadTask task;
    task.taskId = json.value(QStringLiteral("taskId")).toString();
    task.url = json.value(QStringLiteral("url")).toString();
    if (task.taskId.isEmpty() || task.url.isEmpty())
        return std::nullopt;
    task.account = json.value(QStringLiteral("account")).toString();
    task.filename = json.value(QStringLiteral("filename")).toString();
    // Passing the field's current value as the fallback keeps the struct's default when the key is
    // missing or not a string; group and retries work the same way.
    task.directory = json.value(QStringLiteral("directory")).toString(task.directory);
    task.group = json.value(QStringLiteral("group")).toString(task.group);
    task.displayName = json.value(QStringLiteral("displayName")).toString();
    task.metaData = json.value(QStringLiteral("metaData")).toString();
    // A time out of range (a record someone changed) is left out, not turned into any number.
    if (const auto created = JsonRead::intOf(json.value(QStringLiteral("creationTime"))))
        task.creationTime = QDateTime::fromMSecsSinceEpoch(*created, Qt::UTC);
    task.retries = json.value(QStringLiteral("retries")).toInt(task.retries);
    const QJsonObject headerObject = json.value(QStringLiteral("headers")).toObject();
    // A non-empty header object replaces the defaults instead of being merged with them; a missing
    // or empty one leaves the default User-Agent.
    if (!headerObject.isEmpty()) {
        task.headers.clear();
        for (auto it = headerObject.begin(); it != headerObject.end(); ++it)
            task.headers.insert(it.key(), it.value().toString());
    }
    task.allowPause = json.value(QStringLiteral("allowPause")).toBool(true);
    if (type == kParallel) {
        // The lower bound is 2, not 1, so that parallel() agrees with the stored type: a stored 1
        // becomes 2 and a stored 9 becomes 4.
        task.chunks = std::clamp(json.value(QStringLiteral("chunks")).toInt(2), 2, kMaxChunks);
        // Entries that are empty or not strings are skipped; if none remain, the main address
        // takes their place, so a parallel task always has an address to use.
        for (const QJsonValue& v : json.value(QStringLiteral("urls")).toArray())
            if (!v.toString().isEmpty())
                task.urls << v.toString();
        if (task.urls.isEmpty())
            task.urls << task.url;
    }
    return task;
}

// Text that holds no JSON object gives nothing, the same answer as for a rejected task.
std::optional<DownloadTask> DownloadTask::fromJsonText(const QString& text) {
    const QJsonDocument doc = JsonRead::documentOf(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return fromJson(doc.object());
}
