#pragma once

#include <QString>

#include <optional>

// The life of a download task, named after the background service's task states.
enum class DownloadState {
    Enqueued,
    Running,
    WaitingToRetry,
    Paused,
    Complete,
    Failed,
    NotFound,
    Canceled,
};

namespace DownloadStates {

// Failed, notFound and canceled: the task has to be queued again from scratch.
bool isFailedGroup(DownloadState state);
// The service still owes an outcome for it (queued, running or waiting to retry).
bool isUnfinished(DownloadState state);
// "enqueued", "running", … as stored in the records.
QString name(DownloadState state);
std::optional<DownloadState> fromName(const QString& name);

} // namespace DownloadStates
