#pragma once

#include <QStringList>

// The fonts shipped with the program (the interface font, when the build could fetch it),
// loaded from the folders beside the program and its installed data before the first window.
namespace BundledFonts {

// Where the fonts are looked for: "fonts" beside the program, then "../share/ombrix/fonts".
QStringList defaultFolders();

// Adds every readable TrueType or OpenType file of the folders to the application's fonts and
// answers the families that came with them. Files are few and small; anything larger than
// kMaxFileBytes or past kMaxFiles is left out.
QStringList load(const QStringList& folders);

inline constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
inline constexpr int kMaxFiles = 32;

} // namespace BundledFonts
