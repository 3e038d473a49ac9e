#pragma once

#include "services/downloads/download_state.h"
#include "services/downloads/download_task.h"

// What the download service remembers of a task it was given.
struct DownloadRecord {
    DownloadTask task;
    DownloadState state = DownloadState::Enqueued;
    double progress = 0;      // 0 … 1
    qint64 expectedSize = -1; // bytes; −1 while unknown
};
