/*
 * Adds the player to the running recordings, tests whether one more connection passes the cap, and
 * words the warning.
 */
#include "services/recording/connection_budget.h"

#include "l10n/tr.h"

namespace ConnectionBudget {

int inUse(int recordings, bool watching) {
    return std::max(0, recordings) + (watching ? 1 : 0);
}

bool exceeds(int maxConnections, int recordings, bool watching) {
    // With a cap of 2, one recording and an open player, 2 + 1 > 2 holds.
    return maxConnections > 0 && inUse(recordings, watching) + 1 > maxConnections;
}

QString warning(const QString& lang, int maxConnections) {
    return Tr::text(lang, maxConnections == 1 ? QStringLiteral("recordingOneConnection")
                                              : QStringLiteral("recordingConnections"))
        .replace(QLatin1String("{n}"), QString::number(maxConnections));
}

} // namespace ConnectionBudget
