/*
 * Keeps a stored record for each queued download and at most one live transfer per task id, and
 * turns what the transfers signal into record changes and updates. A task enters through enqueue,
 * resume or the delayed requeue; these all end in _run, which builds the transfer, and its signals
 * come back through _onState and _onProgress. Both write to the store first and then call _report,
 * which emits the update and feeds the optional notifier. The table of transfers decides how a
 * call is handled: a task found there is steered through its transfer, any other only through its
 * record.
 */
#include "services/downloads/http_download_service.h"

#include "services/downloads/download_notifier.h"
#include "services/downloads/download_store.h"
#include "services/downloads/download_transfer.h"
#include "services/files/folder_guard.h"
#include "services/files/private_files.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>

Q_LOGGING_CATEGORY(lcDownloadService, "ombrix.downloads.service")

namespace {

// The data folder is the user's alone; made so before the store puts a file in it.
QString privateRoot(const QString& root) {
    PrivateFiles::makeFolder(root);
    PrivateFiles::restrict(root);
    return root;
}

} // namespace

// The initialisers run in the order the members are declared, so _root, and with it privateRoot,
// must stay declared before _store: the folder has to be ready when the store is given its path in
// it.
HttpDownloadService::HttpDownloadService(const QString& root, DownloadTimings timings,
                                         QObject* parent)
    : DownloadService(parent), _root(privateRoot(root)), _timings(timings),
      _store(new DownloadStore(root + QStringLiteral("/download_tasks.sqlite"), this)),
      _network(new QNetworkAccessManager(this)) {
    // Lets the update type travel through queued connections.
    qRegisterMetaType<DownloadUpdate>();
    _forgetCredentials();
}

void HttpDownloadService::_forgetCredentials() {
    // Records of older versions kept the full stream address, password and all.
    bool changed = false;
    for (const DownloadRecord& record : _store->all()) {
        const DownloadTask task = DownloadSource::stored(record.task);
        if (task != record.task && _store->replaceTask(task))
            changed = true;
    }
    // Compaction is skipped unless at least one record was really replaced.
    if (changed)
        _store->compact();
}

HttpDownloadService::~HttpDownloadService() {
    // Transfers still running stop here and carry on from their records next time.
    for (DownloadTransfer* transfer : std::as_const(_transfers)) {
        // Cut off first, so that nothing the transfer emits while it is torn down reaches
        // _onState, which would change the table this loop walks. The stored state stays as it
        // was, which is how _requeue finds the task again.
        disconnect(transfer, nullptr, this, nullptr);
        _store->saveProgress(transfer->task().taskId, transfer->progress(),
                             transfer->expectedSize(), transfer->parts());
        delete transfer;
    }
}

QString HttpDownloadService::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void HttpDownloadService::configureNotifications() {
    if (!_notifier)
        _notifier = new DownloadNotifier(this);
}

void HttpDownloadService::start() {
    if (_started)
        return;
    _started = true;
    // Tasks enqueued or resumed during this delay already have a transfer when _requeue runs, and
    // it passes over them.
    QTimer::singleShot(_timings.requeueDelay, this, &HttpDownloadService::_requeue);
}

void HttpDownloadService::_requeue() {
    const QList<DownloadRecord> stored = _store->unfinished();
    for (const DownloadRecord& record : stored)
        // Recordings keep their records here too, but their own service runs them.
        if (!_transfers.contains(record.task.taskId) &&
            record.task.group != QLatin1String("recordings")) {
            qCInfo(lcDownloadService) << "requeue" << record.task.taskId;
            _run(record.task);
        }
}

QString HttpDownloadService::fileFolder(const DownloadTask& task) const {
    // One plain folder name below the root; a stored record naming anything else is not obeyed.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    // For example "movies_1" is used as it stands, while "../x" has characters outside the pattern
    // and falls back to "downloads".
    const QString directory =
        plain.match(task.directory).hasMatch() ? task.directory : QStringLiteral("downloads");
    return _root + '/' + directory;
}

QString HttpDownloadService::filePath(const DownloadTask& task) const {
    return fileFolder(task) + '/' + task.filename;
}

QList<DownloadRecord> HttpDownloadService::records(const QString& group) const {
    return _store->records(group);
}

bool HttpDownloadService::enqueue(const DownloadTask& given) {
    const DownloadTask task = DownloadSource::stored(given);
    // An earlier run of the same id must be gone before its part file is removed, or it could go
    // on writing while the new run begins.
    _stop(task.taskId);
    FolderGuard(fileFolder(task)).remove(filePath(task) + QStringLiteral(".part"));
    if (!_store->put(DownloadRecord{task, DownloadState::Enqueued, 0, -1})) {
        // Without its record it would never start nor outlive this run: it fails now, so
        // the queue behind it moves on.
        qCWarning(lcDownloadService) << "record of" << task.taskId << "not written";
        _report(DownloadUpdate::stateChange(task.taskId, DownloadState::Failed,
                                            QStringLiteral("the task record cannot be written"),
                                            true),
                task.displayName);
        return false;
    }
    _report(DownloadUpdate::stateChange(task.taskId, DownloadState::Enqueued), task.displayName);
    // The caller finishes its own step before the first report of the transfer.
    QMetaObject::invokeMethod(
        this,
        [this, id = task.taskId] {
            // The record is read afresh because the task may have been paused, canceled, deleted
            // or started since the call was queued; only one still enqueued and without a transfer
            // is run.
            const std::optional<DownloadRecord> record = _store->record(id);
            if (record && record->state == DownloadState::Enqueued && !_transfers.contains(id))
                _run(record->task);
        },
        Qt::QueuedConnection);
    return true;
}

bool HttpDownloadService::pause(const DownloadTask& task) {
    // The transfer reports its own paused state, so _onState writes the record and sends the
    // update; doing it here too would report it twice.
    if (DownloadTransfer* transfer = _transfers.value(task.taskId)) {
        transfer->pause();
        return true;
    }
    const std::optional<DownloadRecord> record = _store->record(task.taskId);
    if (!record || !DownloadStates::isUnfinished(record->state))
        return false;
    // Not yet running again since the start: it stays where it is.
    _store->setState(task.taskId, DownloadState::Paused);
    _report(DownloadUpdate::stateChange(task.taskId, DownloadState::Paused),
            record->task.displayName);
    return true;
}

// Also accepts unfinished tasks still waiting for the requeue, which then start early. True means
// the run was attempted: if the account cannot be resolved, the failure arrives as an update.
bool HttpDownloadService::resume(const DownloadTask& task) {
    if (_transfers.contains(task.taskId))
        return true;
    const std::optional<DownloadRecord> record = _store->record(task.taskId);
    if (!record ||
        !(record->state == DownloadState::Paused || DownloadStates::isUnfinished(record->state)))
        return false;
    _run(record->task);
    return true;
}

bool HttpDownloadService::cancel(const QString& taskId) {
    const std::optional<DownloadRecord> record = _store->record(taskId);
    if (DownloadTransfer* transfer = _transfers.value(taskId)) {
        transfer->cancel();
        return true;
    }
    if (!record)
        return false;
    FolderGuard(fileFolder(record->task)).remove(filePath(record->task) + QStringLiteral(".part"));
    // A complete download has nothing left to cancel, so its state stays and only a leftover part
    // file is removed.
    if (record->state == DownloadState::Complete)
        return false;
    _store->setState(taskId, DownloadState::Canceled);
    _report(DownloadUpdate::stateChange(taskId, DownloadState::Canceled), record->task.displayName);
    return true;
}

bool HttpDownloadService::deleteRecord(const QString& taskId) {
    _stop(taskId);
    _shownPercent.remove(taskId);
    return _store->remove(taskId);
}

// Ends a run silently: the entry leaves the table and the signals are cut before the deletion, so
// no state is stored or reported for it. Callers that want an update send it themselves.
void HttpDownloadService::_stop(const QString& taskId) {
    if (DownloadTransfer* transfer = _transfers.take(taskId)) {
        disconnect(transfer, nullptr, this, nullptr);
        delete transfer;
    }
}

void HttpDownloadService::_run(const DownloadTask& stored) {
    const std::optional<DownloadTask> task = DownloadSource::runnable(stored, _resolver);
    if (!task) {
        // Its account is gone, or its password cannot be read: nothing to fetch with.
        qCWarning(lcDownloadService) << stored.taskId << "has no account to download with";
        _store->setState(stored.taskId, DownloadState::Failed);
        _report(DownloadUpdate::stateChange(stored.taskId, DownloadState::Failed,
                                            QStringLiteral("the account is gone")),
                stored.displayName);
        return;
    }
    const std::optional<DownloadRecord> record = _store->record(stored.taskId);
    // Together with the stored parts this lets the transfer continue an earlier run; −1 means the
    // size is not known.
    const qint64 expected = record ? record->expectedSize : -1;
    auto* transfer =
        new DownloadTransfer(*task, fileFolder(stored), filePath(stored),
                             _store->parts(stored.taskId), expected, _network, _timings, this);
    _transfers.insert(stored.taskId, transfer);
    connect(transfer, &DownloadTransfer::stateChanged, this,
            [this, transfer](DownloadState state, const QString& error) {
                _onState(transfer, state, error);
            });
    connect(transfer, &DownloadTransfer::progressed, this,
            [this, transfer] { _onProgress(transfer); });
    // Comes last, since a state emitted during the start needs both the table entry and the
    // connections in place.
    transfer->start();
}

void HttpDownloadService::_onProgress(DownloadTransfer* transfer) {
    const QString& id = transfer->task().taskId;
    // The parts are on disk before the record says so: a kill never claims unwritten bytes.
    _store->saveProgress(id, transfer->progress(), transfer->expectedSize(), transfer->parts());
    // Once a transfer has ended, only full progress is still reported. One that stops at 0.4 has
    // that value saved, but no progress update follows.
    if (!transfer->ended() || transfer->progress() >= 1.0)
        _report(DownloadUpdate::progressChange(id, transfer->progress(), transfer->expectedSize()),
                transfer->task().displayName);
}

void HttpDownloadService::_onState(DownloadTransfer* transfer, DownloadState state,
                                   const QString& error) {
    const DownloadTask task = transfer->task();
    if (transfer->ended()) {
        // Taken out before the report, so that a listener which resumes or enqueues the same task
        // in answer gets a new transfer instead of finding the ended one.
        _transfers.remove(task.taskId);
        // This runs inside the transfer's own signal, so it must outlive the call; the lines below
        // still read it.
        transfer->deleteLater();
        // A failed task loses its progress and ranges, so a later run begins from zero; a paused
        // one keeps them.
        if (DownloadStates::isFailedGroup(state))
            _store->saveProgress(task.taskId, 0, transfer->expectedSize(), {});
    }
    _store->setState(task.taskId, state);
    _report(DownloadUpdate::stateChange(task.taskId, state, error,
                                        transfer->ended() && transfer->localFailure()),
            task.displayName);
}

void HttpDownloadService::_report(const DownloadUpdate& update, const QString& displayName) {
    emit updated(update);
    if (!_notifier)
        return;
    if (update.kind == DownloadUpdate::Kind::Progress) {
        // Rounded down, so 0.426 shows as 42 and 0.999 as 99. A percentage already shown is not
        // shown again, and the default of −1 lets the first 0 through. Full progress is left to
        // the Complete state.
        const int percent = int(std::floor(update.progress * 100));
        if (update.progress < 0 || percent >= 100 ||
            _shownPercent.value(update.taskId, -1) == percent)
            return;
        _shownPercent.insert(update.taskId, percent);
        _notifier->show(update.taskId, displayName, QStringLiteral("%1%").arg(percent), percent);
        return;
    }
    switch (update.state) {
    case DownloadState::Complete:
        _notifier->show(update.taskId, displayName, QStringLiteral("✓"));
        break;
    case DownloadState::Failed:
    case DownloadState::NotFound:
        _notifier->show(update.taskId, displayName, QStringLiteral("✕"));
        break;
    case DownloadState::Paused:
        _notifier->show(update.taskId, displayName, QStringLiteral("❚❚"));
        break;
    default:
        return;
    }
    // Forgotten once a final or paused mark has replaced the percentage: a download paused at 42
    // and resumed there must show 42 again.
    _shownPercent.remove(update.taskId);
}
