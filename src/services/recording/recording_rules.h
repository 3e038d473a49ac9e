#pragma once

#include "models/guide_programme.h"
#include "services/recording/recording.h"

#include <QDateTime>
#include <QList>

#include <chrono>
#include <optional>

// The scheduling rules, apart from any clock or timer: where a programme's recording begins and
// ends, what is due at a moment, and where a programme went after the guide changed.
namespace RecordingRules {

struct Margins {
    std::chrono::minutes before{1};
    std::chrono::minutes after{2};
};

struct Window {
    QDateTime start;
    QDateTime end;
};

// The programme's times widened by the margins; a programme already running starts at `now`
// and keeps its planned end. Absent when even the widened end has passed, or the times are
// no programme's.
std::optional<Window> windowOf(const QDateTime& programmeStart, const QDateTime& programmeEnd,
                               const Margins& margins, const QDateTime& now);

// Scheduled recordings whose start has come and whose end has not.
bool due(const Recording& r, const QDateTime& now);
// Recording ones whose end has come.
bool over(const Recording& r, const QDateTime& now);

// How many of `recordings` (scheduled or recording) would be writing at some moment of
// [start, end), this one's window included: the most at once.
int mostAtOnce(const QList<Recording>& recordings, const QDateTime& start, const QDateTime& end);

// The programme in a new guide that is the one scheduled: same title, its start nearest the
// remembered one and no further than `reach` from it. Absent when the guide has lost it.
std::optional<GuideProgramme> follow(const Recording& r, const QList<GuideProgramme>& guide,
                                     std::chrono::seconds reach = std::chrono::hours(3));

} // namespace RecordingRules
