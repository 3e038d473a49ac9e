/*
 * Decides whether a path stays below one folder and does file work only after that test passes.
 * The test runs twice, first on the cleaned text and then on the locations with links resolved,
 * and both must hold. Opening goes through makeParent, which does the check and creates missing
 * folders; removing and renaming ask _allowed directly.
 */
#include "services/files/folder_guard.h"

#include "services/files/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFolderGuard, "ombrix.files")

namespace {

bool below(const QString& folder, const QString& path) {
    // The separator test keeps siblings out: for "/a/b", the path "/a/bc/x" has "c" at index 4,
    // not a slash.
    return folder.size() > 0 && path.size() > folder.size() + 1 && path.startsWith(folder) &&
           (folder.endsWith(QLatin1Char('/')) || path.at(folder.size()) == QLatin1Char('/'));
}

QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The resolved location of the deepest existing part of `path` (itself when it exists; a link
// is followed even when it points nowhere), with the parts that do not exist yet appended.
QString resolved(const QString& path) {
    QString existing = path;
    QString rest;
    // Climbs one part at a time. If only "/dl" exists, "/dl/a/b.mkv" leaves "/b.mkv", then
    // "/a/b.mkv" in rest, which is appended to the resolved "/dl".
    while (!existing.isEmpty()) {
        const QFileInfo info(existing);
        // Must come before exists(), which follows links: a dangling one would look missing and be
        // judged by its parent.
        if (info.isSymLink()) {
            // A dangling link resolves to nothing canonical: judge where it points.
            const QString target = info.canonicalFilePath().isEmpty()
                                       ? cleanAbsolute(info.symLinkTarget())
                                       : info.canonicalFilePath();
            return rest.isEmpty() ? target : target + rest;
        }
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            return rest.isEmpty() ? canonical : canonical + rest;
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return path;
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
    return path;
}

} // namespace

FolderGuard::FolderGuard(QString folder) : _folder(cleanAbsolute(folder)) {}

bool FolderGuard::contains(const QString& path) const {
    const QString absolute = cleanAbsolute(path);
    if (!below(_folder, absolute))
        return false;
    // The folder is resolved too, so one that is itself reached through a link still matches its
    // contents.
    const QString folderResolved = resolved(_folder);
    return below(folderResolved, resolved(absolute));
}

bool FolderGuard::_allowed(const QString& path, const char* what) const {
    if (contains(path))
        return true;
    qCWarning(lcFolderGuard).noquote() << "refused to" << what << path << "outside" << _folder;
    return false;
}

bool FolderGuard::makeParent(const QString& path) const {
    if (!_allowed(path, "make the folder of"))
        return false;
    return PrivateFiles::makeFolder(QFileInfo(cleanAbsolute(path)).absolutePath());
}

bool FolderGuard::open(QFile& file, QIODevice::OpenMode mode) const {
    if (!makeParent(file.fileName()))
        return false;
    return file.open(mode, PrivateFiles::kFile);
}

bool FolderGuard::remove(const QString& path) const {
    if (!_allowed(path, "delete"))
        return false;
    // A link is removed, never what it points at; exists() would follow it.
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

bool FolderGuard::rename(const QString& from, const QString& to) const {
    // Both ends are checked before anything is deleted, so a refused move leaves the target as it
    // was.
    if (!_allowed(from, "move") || !_allowed(to, "replace"))
        return false;
    // QFile::rename does not overwrite, so an existing target has to go first.
    if ((QFileInfo(to).isSymLink() || QFileInfo::exists(to)) && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
}
