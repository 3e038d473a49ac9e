/*
 * Tells file paths from URLs by their text alone.
 */
#include "player/playback_engine.h"

bool PlaybackEngine::isLocalFile(const QString& address) {
    // A file URL gives false, an empty address true.
    return !address.contains(QLatin1String("://"));
}
