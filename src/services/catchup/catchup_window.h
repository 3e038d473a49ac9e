#pragma once

#include <QDateTime>

// Which past programmes an archive can play. A programme is playable once it has ended (a
// programme still running is not: servers differ on what they give for the part not yet
// recorded) and while its start lies within the archive's days before now; a start exactly
// `days` days before now still counts. Days of 0 or fewer mean no archive.
namespace CatchupWindow {

bool isPlayable(qint64 days, const QDateTime& start, const QDateTime& end, const QDateTime& now);

} // namespace CatchupWindow
