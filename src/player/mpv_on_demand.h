#pragma once

// libmpv and its couple of hundred libraries are not linked into the program: they would be
// loaded and relocated before main, on every start, for a screen that plays nothing yet. The
// mpv_* functions the player calls are defined here and load the library on their first call.
namespace MpvOnDemand {

// Loads libmpv now (once; any thread), so the first playback does not wait for it. False when
// it cannot be loaded: the player then fails to create its engine and says so.
bool load();

} // namespace MpvOnDemand
