#pragma once

#include <QtGlobal>

// What an M3U playlist may hold. Past a limit the reader stops and says the playlist was cut
// short; a line too long is skipped on its own.
namespace M3uLimits {

constexpr qsizetype kMaxLineBytes = 64 * 1024;
constexpr qsizetype kMaxEntries = 1'000'000;
constexpr qint64 kMaxTotalBytes = 512LL * 1024 * 1024;
// A value longer than this is malformed, and absent.
constexpr qsizetype kMaxValueBytes = 8 * 1024;
constexpr int kMaxKodiProps = 32;
constexpr double kMaxShiftHours = 24;
constexpr int kMaxCatchupDays = 365;

} // namespace M3uLimits
