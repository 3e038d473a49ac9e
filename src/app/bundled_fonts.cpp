/*
 * Registers the font files of a list of folders with Qt's font database and collects the family
 * names they bring, each once, in folder order and then by file name.
 */
#include "app/bundled_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

QStringList BundledFonts::defaultFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("fonts")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/ombrix/fonts")))};
}

QStringList BundledFonts::load(const QStringList& folders) {
    QStringList families;
    int tried = 0;
    for (const QString& folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                                       QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            // The count runs across all folders and includes files that are too large or fail to
            // load, so earlier folders use up the limit first. Families found so far are still
            // returned.
            if (tried >= kMaxFiles)
                return families;
            ++tried;
            if (file.size() > kMaxFileBytes)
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
