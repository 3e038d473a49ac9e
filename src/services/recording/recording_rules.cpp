/*
 * Decides from times and states alone; the caller passes in the present moment, and nothing here
 * changes a recording. windowOf sets the span, due and over tell when to begin and stop within it,
 * mostAtOnce counts overlaps, and follow finds a moved programme again. Ends are exclusive
 * throughout.
 */
#include "services/recording/recording_rules.h"

#include <algorithm>
#include <cstdlib>

namespace RecordingRules {

std::optional<Window> windowOf(const QDateTime& programmeStart, const QDateTime& programmeEnd,
                               const Margins& margins, const QDateTime& now) {
    if (!programmeStart.isValid() || !programmeEnd.isValid() || programmeEnd <= programmeStart)
        return std::nullopt;
    // With margins of 1 and 2 minutes, 20:00 to 21:00 becomes 19:59 to 21:02; asked at 20:30, it
    // becomes 20:30 to 21:02.
    Window w{programmeStart.addSecs(-std::chrono::seconds(margins.before).count()),
             programmeEnd.addSecs(std::chrono::seconds(margins.after).count())};
    if (w.end <= now)
        return std::nullopt;
    w.start = std::max(w.start, now);
    return w;
}

bool due(const Recording& r, const QDateTime& now) {
    // At the very moment of its end a recording is no longer due; without a valid end it stays due
    // once its start has come.
    return r.state == RecordingState::Scheduled && r.start <= now &&
           (!r.end.isValid() || now < r.end);
}

bool over(const Recording& r, const QDateTime& now) {
    return r.state == RecordingState::Recording && r.end.isValid() && r.end <= now;
}

int mostAtOnce(const QList<Recording>& recordings, const QDateTime& start, const QDateTime& end) {
    // The count only changes where one begins: enough to look at this window's start and at
    // each start inside it.
    QList<QDateTime> moments{start};
    QList<const Recording*> live;
    for (const Recording& r : recordings) {
        if (r.state != RecordingState::Scheduled && r.state != RecordingState::Recording)
            continue;
        // One already writing has begun whatever its start says, so an invalid time stands for
        // "before everything".
        const QDateTime rs = r.state == RecordingState::Recording ? QDateTime() : r.start;
        if ((r.end.isValid() && r.end <= start) || (rs.isValid() && rs >= end))
            continue;
        live << &r;
        if (rs.isValid() && rs > start)
            moments << rs;
    }
    int most = 0;
    for (const QDateTime& at : std::as_const(moments)) {
        // Starts at 1 for the window asked about, so an empty list gives 1.
        int n = 1;
        for (const Recording* r : std::as_const(live)) {
            const bool begun = r->state == RecordingState::Recording || r->start <= at;
            const bool ongoing = !r->end.isValid() || at < r->end;
            n += begun && ongoing ? 1 : 0;
        }
        most = std::max(most, n);
    }
    return most;
}

std::optional<GuideProgramme> follow(const Recording& r, const QList<GuideProgramme>& guide,
                                     std::chrono::seconds reach) {
    if (!r.fromGuide() || !r.programmeStart.isValid())
        return std::nullopt;
    const qint64 was = r.programmeStart.toSecsSinceEpoch();
    std::optional<GuideProgramme> best;
    // One past the reach lets the strict comparison accept a gap equal to it: with three hours,
    // 10800 < 10801. Of equal gaps the first in the guide wins.
    qint64 bestGap = reach.count() + 1;
    for (const GuideProgramme& p : guide) {
        if (p.title.trimmed() != r.programme.trimmed() ||
            (!r.channelId.isEmpty() && p.channelId != r.channelId) || p.stop <= p.start)
            continue;
        const qint64 gap = std::llabs(p.start - was);
        if (gap < bestGap) {
            bestGap = gap;
            best = p;
        }
    }
    return best;
}

} // namespace RecordingRules
