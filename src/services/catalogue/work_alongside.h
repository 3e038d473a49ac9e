#pragma once

#include <functional>

// Two pieces of work at once: `side` on a thread of the global pool while `here` runs on the
// calling thread; returns when both are done, rethrowing the first exception either threw. A
// side piece that no pool thread has taken by the time `here` is done runs here after it, so a
// busy pool (or a single core) costs only the time the pieces take one after the other, and a
// call from a pool thread can never wait on itself. With `together` false both run here, in
// order: the split does not pay for small work.
namespace WorkAlongside {

void run(const std::function<void()>& side, const std::function<void()>& here,
         bool together = true);

} // namespace WorkAlongside
