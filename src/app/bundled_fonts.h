#pragma once

#include <QStringList>

// The fonts shipped with the program (the interface font, when the build could fetch it),
// loaded from the folders beside the program and its installed data: the faces the first
// screen draws with before the first window, the others once it shows.
namespace BundledFonts {

// Where the fonts are looked for: "fonts" beside the program, then "../share/ombrix/fonts".
QStringList defaultFolders();

enum class Faces {
    All,
    // The regular, bold and black faces, and any file whose name does not say its face.
    FirstScreen,
    // Every other face (light, medium, semi-bold, ...): no first screen draws with them.
    Rest,
};

// Whether a font file, by its name ("Family_700Bold.ttf", "Family-Black.otf"), holds a face
// the first screen draws with.
bool drawsFirstScreen(const QString& fileName);

// Adds the readable TrueType or OpenType files of the folders that hold the given faces to the
// application's fonts and answers the families that came with them. Files are few and small;
// anything larger than kMaxFileBytes or past the first kMaxFiles of all faces is left out, so
// the first screen's and the rest's loads together take what one load of all does.
QStringList load(const QStringList& folders, Faces faces = Faces::All);

inline constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
inline constexpr int kMaxFiles = 32;

} // namespace BundledFonts
