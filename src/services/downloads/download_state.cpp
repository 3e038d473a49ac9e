/*
 * Sorts task states into groups and maps them to and from their stored names through one table.
 * The store writes a state with name() and reads it back with fromName().
 */
#include "services/downloads/download_state.h"

#include <array>
#include <utility>

namespace {

// These texts are in saved records: after a rename, fromName() no longer knows the old text and
// the store skips the row.
constexpr std::array<std::pair<DownloadState, const char*>, 8> kNames{{
    {DownloadState::Enqueued, "enqueued"},
    {DownloadState::Running, "running"},
    {DownloadState::WaitingToRetry, "waitingToRetry"},
    {DownloadState::Paused, "paused"},
    {DownloadState::Complete, "complete"},
    {DownloadState::Failed, "failed"},
    {DownloadState::NotFound, "notFound"},
    {DownloadState::Canceled, "canceled"},
}};

} // namespace

namespace DownloadStates {

bool isFailedGroup(DownloadState state) {
    return state == DownloadState::Failed || state == DownloadState::NotFound ||
           state == DownloadState::Canceled;
}

// Paused and Complete belong to neither this group nor the failed one.
bool isUnfinished(DownloadState state) {
    return state == DownloadState::Enqueued || state == DownloadState::Running ||
           state == DownloadState::WaitingToRetry;
}

QString name(DownloadState state) {
    for (const auto& [s, text] : kNames)
        if (s == state)
            return QString::fromLatin1(text);
    return {};
}

// The match is exact, including case.
std::optional<DownloadState> fromName(const QString& name) {
    for (const auto& [s, text] : kNames)
        if (name == QLatin1String(text))
            return s;
    return std::nullopt;
}

} // namespace DownloadStates
