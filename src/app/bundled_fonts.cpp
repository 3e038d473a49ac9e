/*
 * Registers the font files shipped with the program with Qt's font database, all at once or in two
 * halves split by file name. load() lists each folder and asks wanted() about each file; wanted()
 * leaves the split to drawsFirstScreen(), so FirstScreen and Rest never overlap and together make
 * up All. The font database needs a QGuiApplication, so load() must come after it is built.
 */
#include "app/bundled_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace {

bool wanted(const QString& fileName, BundledFonts::Faces faces) {
    switch (faces) {
    case BundledFonts::Faces::All:
        return true;
    case BundledFonts::Faces::FirstScreen:
        return BundledFonts::drawsFirstScreen(fileName);
    case BundledFonts::Faces::Rest:
        return !BundledFonts::drawsFirstScreen(fileName);
    }
    return true;
}

} // namespace

QStringList BundledFonts::defaultFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("fonts")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/ombrix/fonts")))};
}

bool BundledFonts::drawsFirstScreen(const QString& fileName) {
    const QString stem = QFileInfo(fileName).completeBaseName();
    // The face is what follows the last underscore or hyphen: "Family_700Bold" gives "700Bold",
    // and dropping the leading digits leaves "Bold".
    const qsizetype cut = std::max(stem.lastIndexOf(u'_'), stem.lastIndexOf(u'-'));
    if (cut < 0)
        return true;
    QStringView face = QStringView(stem).mid(cut + 1);
    while (!face.isEmpty() && face.front().isDigit())
        face = face.mid(1);
    // A name that says no face: loaded early, in case the first screen needs it.
    if (face.isEmpty())
        return true;
    // The whole name must match, so "SemiBold" and "BoldItalic" do not pass as "Bold" and fall to
    // the list below.
    for (const QLatin1String firstScreen :
         {QLatin1String("Regular"), QLatin1String("Bold"), QLatin1String("Black")})
        if (face.compare(firstScreen, Qt::CaseInsensitive) == 0)
            return true;
    static const QLatin1String otherFaces[] = {
        QLatin1String("Thin"),      QLatin1String("ExtraLight"), QLatin1String("Light"),
        QLatin1String("Medium"),    QLatin1String("SemiBold"),   QLatin1String("DemiBold"),
        QLatin1String("ExtraBold"), QLatin1String("Italic")};
    for (const QLatin1String other : otherFaces)
        if (face.contains(other, Qt::CaseInsensitive))
            return false;
    // An unknown ending, such as "Flex" in "Family-Flex", counts as first screen.
    return true;
}

QStringList BundledFonts::load(const QStringList& folders, Faces faces) {
    QStringList families;
    int tried = 0;
    for (const QString& folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                                       QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            if (tried >= kMaxFiles)
                return families;
            // Counted before the filters, so both halves stop at the same file; counting only
            // loaded files would let each half take kMaxFiles of its own.
            ++tried;
            if (!wanted(file.fileName(), faces) || file.size() > kMaxFileBytes)
                continue;
            const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath());
            if (id < 0)
                continue;
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                if (!families.contains(family))
                    families.append(family);
        }
    }
    return families;
}
