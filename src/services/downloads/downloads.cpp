/*
 * Keeps a list of downloads in step with the download service and with a waiting list saved in the
 * preferences, and feeds the service from it. An entry is either waiting, known only to the list
 * and the preferences, or handed over, with the service keeping its record. _next hands over the
 * oldest waiting entry once no entry is busy, and runs after an entry is added, queued again or
 * removed. The service's reports arrive in _update, which calls _next again when an entry stops
 * being busy. start has to run before the rest, since it connects those reports and restores the
 * list.
 */
#include "services/downloads/downloads.h"

#include "services/downloads/download_service.h"
#include "services/downloads/download_source.h"
#include "services/files/folder_guard.h"
#include "services/files/safe_file_name.h"
#include "services/settings/preferences.h"
#include "services/xtream/stream_address.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDownloads, "ombrix.downloads")

namespace {

const QString kGroup = QStringLiteral("videos");

DownloadTask buildTask(const QString& taskId, const QString& url, const QString& account,
                       const QString& filename, const QString& displayName, const QString& metaData,
                       int chunks, const QDateTime& created) {
    DownloadTask task = DownloadTask::make(taskId, url, filename, chunks);
    task.account = account;
    task.displayName = displayName;
    task.metaData = metaData;
    task.creationTime = created;
    return task;
}

} // namespace

Downloads::Downloads(DownloadService* service, Preferences* preferences, QObject* parent)
    : QObject(parent), _service(service), _preferences(preferences),
      _clock([] { return QDateTime::currentDateTimeUtc(); }) {}

void Downloads::start() {
    if (_started)
        return;
    _started = true;
    _service->configureNotifications();
    // Connected before the service starts, so that its first report finds a listener. One that
    // came while the list is still empty would be dropped by _update; the records read below carry
    // the state in that case.
    connect(_service, &DownloadService::updated, this, &Downloads::_update);
    _service->start();

    for (const DownloadRecord& record : _service->records(kGroup)) {
        Download d;
        d.task = DownloadSource::stored(record.task);
        d.meta = Download::decodeMeta(d.task.metaData);
        d.status = record.state;
        // Negative progress values are codes, so −1 is shown as 0.
        d.progress = std::max(0.0, record.progress);
        d.expectedSize = record.expectedSize;
        if (record.state == DownloadState::Complete)
            d.path = _fileOf(record.task);
        _list << d;
    }
    const QStringList waiting = _preferences->value(kWaitingKey).toStringList();
    bool rewrite = false;
    for (const QString& text : waiting) {
        const std::optional<DownloadTask> read = DownloadService::taskFromJson(text);
        // The service's record wins over a waiting copy with the same id. Skipped text is not a
        // reason to rewrite; it stays in the preferences until the next _saveWaiting.
        if (!read || _indexOf(read->taskId) >= 0)
            continue;
        // An older version kept the full address, password and all: never written back so.
        const DownloadTask task = DownloadSource::stored(*read);
        rewrite = rewrite || task != *read;
        Download d;
        d.task = task;
        d.meta = Download::decodeMeta(task.metaData);
        d.waiting = true;
        _list << d;
    }
    if (rewrite)
        _saveWaiting();
    // _next relies on this order: it searches from the end to find the oldest. Entries with equal
    // times keep their order, those from the service's records first.
    std::stable_sort(_list.begin(), _list.end(), [](const Download& a, const Download& b) {
        return a.task.creationTime > b.task.creationTime;
    });
    emit changed();
    _next();
}

void Downloads::add(int chunks, const QString& ext, const QString& image, const QString& key,
                    const QString& progressKey, const QString& subtitle, const QString& title,
                    const QString& url) {
    // One entry for each key: a second add does nothing unless the earlier one failed. That one is
    // removed first because the task id is derived from the key, and two entries with one id could
    // not be told apart by _indexOf.
    if (const std::optional<Download> existing = byKey(key)) {
        if (!DownloadStates::isFailedGroup(existing->status))
            return;
        remove(*existing);
    }
    if (!_service->permissionsGranted())
        _service->requestPermissions();

    const QString taskId = SafeFileName::fromId(key);
    const QString filename = SafeFileName::of(key, ext);
    const QString displayName =
        subtitle.isEmpty() ? title : title + QStringLiteral(" - ") + subtitle;
    const QJsonObject meta{
        {QStringLiteral("key"), key},
        {QStringLiteral("title"), title},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("image"), image},
        {QStringLiteral("progressKey"), progressKey},
    };
    Download d;
    d.task = buildTask(taskId, StreamAddress::withoutCredentials(url),
                       DownloadSource::accountOfKey(key), filename, displayName,
                       QString::fromUtf8(QJsonDocument(meta).toJson(QJsonDocument::Compact)),
                       chunks, _clock());
    d.meta = meta.toVariantMap();
    d.waiting = true;
    _list.prepend(d);
    emit changed();
    // Needed although _next saves too: while another download is busy, _next returns early and
    // this is what lets the new entry outlive the run.
    _saveWaiting();
    _next();
}

void Downloads::pause(const Download& download) {
    const qsizetype i = _indexOf(download.task.taskId);
    if (i < 0 || _list[i].waiting)
        return;
    _service->pause(_list[i].task);
}

void Downloads::resume(const Download& download) {
    const qsizetype i = _indexOf(download.task.taskId);
    if (i < 0)
        return;
    // A failed entry skips the service and goes straight back to the queue. So does one the
    // service refuses, for example because it has no record of it.
    if (!DownloadStates::isFailedGroup(_list[i].status) && _service->resume(_list[i].task))
        return;
    _list[i].status = DownloadState::Enqueued;
    _list[i].waiting = true;
    emit changed();
    _saveWaiting();
    _next();
}

void Downloads::remove(const Download& download) {
    const qsizetype i = _indexOf(download.task.taskId);
    if (i < 0)
        return;
    // Taken out of the list before the service hears of it, so the report caused by cancel finds
    // no entry in _update and cannot start the next download halfway through the removal.
    const Download gone = _list.takeAt(i);
    emit changed();
    if (!gone.waiting) {
        // cancel comes before deleteRecord because the service needs the record to find the part
        // file when no transfer is running.
        _service->cancel(gone.task.taskId);
        _service->deleteRecord(gone.task.taskId);
    } else {
        _saveWaiting();
    }
    const QString path = _service->filePath(gone.task);
    if (!FolderGuard(_service->fileFolder(gone.task)).remove(path))
        qCWarning(lcDownloads) << "could not delete" << path;
    _next();
}

void Downloads::forgetAccount(const QString& accountId) {
    // Collected first because remove changes _list. Each remove may also let _next hand over
    // another entry of this account; the copy's waiting flag is then out of date, but remove looks
    // the entry up by id and cancels it in the service.
    QList<Download> unfinished;
    for (const Download& d : std::as_const(_list))
        if (d.task.account == accountId && d.status != DownloadState::Complete)
            unfinished << d;
    for (const Download& d : std::as_const(unfinished))
        remove(d);
}

QString Downloads::_fileOf(const DownloadTask& task) const {
    const QString path = _service->filePath(task);
    return FolderGuard(_service->fileFolder(task)).contains(path) ? path : QString();
}

std::optional<Download> Downloads::byKey(const QString& key) const {
    for (const Download& d : _list)
        if (d.key() == key)
            return d;
    return std::nullopt;
}

qsizetype Downloads::_indexOf(const QString& taskId) const {
    for (qsizetype i = 0; i < _list.size(); ++i)
        if (_list[i].task.taskId == taskId)
            return i;
    return -1;
}

void Downloads::_next() {
    if (std::any_of(_list.begin(), _list.end(), [](const Download& d) { return d.busy(); }))
        return;
    // The list is newest first, so this takes the oldest: with C and B waiting in front of a
    // complete A, B goes first.
    for (qsizetype i = _list.size() - 1; i >= 0; --i) {
        if (!_list[i].waiting)
            continue;
        _list[i].waiting = false;
        // A copy, and the waiting flag is cleared and saved before enqueue, because the service
        // reports from inside that call. A record that cannot be written comes back as failed at
        // once, and _update then calls _next again from within this one.
        const DownloadTask task = _list[i].task;
        emit changed();
        _saveWaiting();
        _service->enqueue(task);
        return;
    }
}

void Downloads::_saveWaiting() {
    QStringList waiting;
    for (const Download& d : std::as_const(_list))
        if (d.waiting)
            waiting << DownloadService::taskToJson(d.task);
    if (waiting.isEmpty())
        _preferences->remove(kWaitingKey);
    else
        _preferences->setValue(kWaitingKey, waiting);
}

void Downloads::_update(const DownloadUpdate& update) {
    const qsizetype i = _indexOf(update.taskId);
    if (i < 0)
        return;
    Download& d = _list[i];
    if (update.kind == DownloadUpdate::Kind::Progress) {
        // A negative code leaves the last real progress standing, and an unknown size does not
        // erase a known one.
        if (update.progress >= 0)
            d.progress = update.progress;
        if (update.expectedSize > 0)
            d.expectedSize = update.expectedSize;
        emit changed();
        return;
    }
    if (update.state == DownloadState::Failed && d.task.parallel() && !update.localFailure) {
        // Many servers refuse several connections or byte ranges: one more go over one. A
        // file that cannot be written here would fail the same way again.
        d.task = buildTask(d.task.taskId, d.task.url, d.task.account, d.task.filename,
                           d.task.displayName, d.task.metaData, 1, d.task.creationTime);
        d.progress = 0;
        // Copied because observers of changed, or reports made inside enqueue, may alter _list and
        // leave d dangling. The status is not set to failed on this path and _next is not called,
        // so the entry keeps its turn.
        const DownloadTask single = d.task;
        emit changed();
        _service->enqueue(single);
        return;
    }
    d.status = update.state;
    if (update.state == DownloadState::Complete) {
        d.progress = 1;
        d.path = _fileOf(d.task);
        // The size on disk replaces the announced one. With an empty path or a missing file the
        // earlier size stays.
        const QFileInfo file(d.path);
        if (!d.path.isEmpty() && file.exists())
            d.expectedSize = file.size();
    }
    // Read before the signal: an observer may change _list, after which d must not be used.
    const bool busy = d.busy();
    emit changed();
    if (!busy)
        _next();
}
