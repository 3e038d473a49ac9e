#pragma once

#include "services/downloads/download.h"

#include <QString>

#include <optional>

// How a download shows: its state words, its status line, its size, and the download button's
// label, icon and action. Texts come in the given language.
namespace DownloadLook {

// "downloaded", "downloadQueued", "downloadPaused", "downloadFailed" or "downloading".
QString stateKey(const Download& download);
// The progress as a whole percentage.
int percent(const Download& download);
// "1.5 GB" from 1 GiB up, else "700 MB"; empty while unknown.
QString sizeText(qint64 bytes);
// The state, then the percentage unless complete, then the size when known, "  ·  " between.
QString statusLine(const Download& download, const QString& lang);
// The row's end icon: play when complete, refresh when paused or failed, else pause.
QString rowIcon(const Download& download);

struct Button {
    enum class Action { None, Start, Resume, Pause };
    QString label;
    QString icon;
    Action action = Action::None;
};
Button button(const std::optional<Download>& download, const QString& lang);

} // namespace DownloadLook
