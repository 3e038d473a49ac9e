#pragma once

#include <QtGlobal>

// What a guide may hold. Past a count or size limit the guide is refused whole (the store keeps
// the one it had); a text too long is cut.
namespace XmltvLimits {

constexpr qint64 kMaxXmlBytes = 2LL * 1024 * 1024 * 1024; // once inflated
constexpr int kMaxDepth = 16;
constexpr qsizetype kMaxTextChars = 8 * 1024;
constexpr int kMaxChannels = 100'000;
constexpr qint64 kMaxProgrammes = 5'000'000;
constexpr int kMaxDisplayNames = 16;
// A programme longer than this is taken for a bad time and dropped; it also bounds how far back
// a query looks for the programme running at a time.
constexpr qint64 kMaxProgrammeSeconds = 48 * 3600;

} // namespace XmltvLimits
