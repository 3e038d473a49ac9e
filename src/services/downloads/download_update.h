#pragma once

#include "services/downloads/download_state.h"

#include <QMetaType>
#include <QString>

// One report of the download service about one task: a new state, or progress.
struct DownloadUpdate {
    enum class Kind { State, Progress };

    Kind kind = Kind::State;
    QString taskId;
    DownloadState state = DownloadState::Enqueued; // state updates
    double progress = 0;      // progress updates: 0 … 1; negative values are codes, not progress
    qint64 expectedSize = -1; // progress updates: bytes, −1 while unknown
    QString error;            // failed states: what went wrong, for the log
    // Failed states: the file or its record could not be written here (a full disk, say). Not
    // the server's doing, so fewer connections would not help.
    bool localFailure = false;

    static DownloadUpdate stateChange(const QString& taskId, DownloadState state,
                                      const QString& error = {}, bool localFailure = false) {
        DownloadUpdate u;
        u.taskId = taskId;
        u.state = state;
        u.error = error;
        u.localFailure = localFailure;
        return u;
    }
    static DownloadUpdate progressChange(const QString& taskId, double progress,
                                         qint64 expectedSize) {
        DownloadUpdate u;
        u.kind = Kind::Progress;
        u.taskId = taskId;
        u.progress = progress;
        u.expectedSize = expectedSize;
        return u;
    }
};

Q_DECLARE_METATYPE(DownloadUpdate)
