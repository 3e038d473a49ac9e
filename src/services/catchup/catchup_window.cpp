#include "services/catchup/catchup_window.h"

#include <algorithm>

namespace CatchupWindow {

bool isPlayable(qint64 days, const QDateTime& start, const QDateTime& end, const QDateTime& now) {
    // A server's figure of days is bounded here so that the sum below cannot overflow.
    constexpr qint64 kMostDays = 100 * 366;
    if (days <= 0 || !start.isValid() || !end.isValid() || !now.isValid())
        return false;
    const qint64 from = start.toSecsSinceEpoch();
    const qint64 to = end.toSecsSinceEpoch();
    const qint64 at = now.toSecsSinceEpoch();
    return from < to && to <= at && from >= at - std::min(days, kMostDays) * 86400;
}

} // namespace CatchupWindow
