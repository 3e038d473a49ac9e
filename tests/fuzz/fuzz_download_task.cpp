// A download's record as kept in the downloads database: the task, its state name and its
// descriptive data.
#include "services/downloads/download.h"
#include "services/downloads/download_state.h"
#include "services/downloads/download_task.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto task = DownloadTask::fromJsonText(text))
        (void)DownloadTask::fromJsonText(task->toJsonText());
    (void)DownloadStates::fromName(text);
    (void)Download::decodeMeta(text);
    return 0;
}
