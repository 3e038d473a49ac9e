#pragma once

#include <QString>

// A recording holds a connection to the server of its own, beside the player's. The subscription's
// `max_connections` caps them together; a cap of zero or less means the server set none.
namespace ConnectionBudget {

// Connections in use with `recordings` writing and the player open (or not).
int inUse(int recordings, bool watching);
// Whether one more (a recording, or the player) would go past `maxConnections`.
bool exceeds(int maxConnections, int recordings, bool watching);
// The warning, in `lang`, that one more goes past the cap: why, and what happens.
QString warning(const QString& lang, int maxConnections);

} // namespace ConnectionBudget
