/*
 * Converts tasks between the form that is stored and the form a transfer runs. Going in, stored()
 * strips the addresses and makes sure the account is named; coming out, runnable() passes that
 * account and each stripped address to the resolver. The account is therefore what links the two
 * directions.
 */
#include "services/downloads/download_source.h"

#include "services/xtream/stream_address.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace DownloadSource {

QString accountOfKey(const QString& key) {
    // The last match is taken, so an account id may itself contain the marker; "a1:movie:42" gives
    // "a1", while a key starting with the marker names no account.
    for (const QLatin1String kind : {QLatin1String(":movie:"), QLatin1String(":episode:")})
        if (const qsizetype at = key.lastIndexOf(kind); at > 0)
            return key.left(at);
    return {};
}

DownloadTask stored(const DownloadTask& task) {
    DownloadTask out = task;
    out.url = StreamAddress::withoutCredentials(task.url);
    for (QString& url : out.urls)
        url = StreamAddress::withoutCredentials(url);
    // Metadata that is not a JSON object reads as an empty one here, and its text is then kept
    // unchanged.
    QJsonObject meta = QJsonDocument::fromJson(task.metaData.toUtf8()).object();
    if (out.account.isEmpty())
        out.account = accountOfKey(meta.value(QStringLiteral("key")).toString());
    // Older metadata repeated the address; the task's own is the one that counts.
    if (meta.contains(QStringLiteral("url"))) {
        meta.remove(QStringLiteral("url"));
        out.metaData = QString::fromUtf8(QJsonDocument(meta).toJson(QJsonDocument::Compact));
    }
    return out;
}

std::optional<DownloadTask> runnable(const DownloadTask& task, const Resolver& resolve) {
    if (task.account.isEmpty() || !resolve)
        return task;
    DownloadTask out = task;
    const std::optional<QString> url = resolve(task.account, task.url);
    if (!url || url->isEmpty())
        return std::nullopt;
    out.url = *url;
    // One address that cannot be resolved rejects the whole task, so a transfer never gets a mix
    // of full and stripped addresses.
    for (QString& each : out.urls) {
        const std::optional<QString> resolved = resolve(task.account, each);
        if (!resolved || resolved->isEmpty())
            return std::nullopt;
        each = *resolved;
    }
    return out;
}

} // namespace DownloadSource
