#include "services/files/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFiles {

bool makeFolder(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean && !makeFolder(parent))
        return false;
    // mkdir applies the mode itself: the folder is never open to others, not even for a moment.
    return QDir().mkdir(clean, kFolder) || QFileInfo(clean).isDir();
}

bool restrict(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    return QFile::setPermissions(path, info.isDir() ? kFolder : kFile);
}

} // namespace PrivateFiles
