#pragma once

#include <QIODevice>
#include <QString>

class QFile;

// Keeps the file work of one feature inside its own folder. Every write, rename and delete of a
// path built from outside data goes through here (or asks `contains` first), so a name such as
// "x.mkv/../../.bashrc", a stored record naming another folder, or a symbolic link planted in
// the folder never reaches a file elsewhere.
//
// A path lies inside when, made absolute and cleaned of "." and "..", it is below the folder,
// and the deepest part of it that exists, with every symbolic link resolved, is still below the
// folder's own resolved location. The folder itself is not "inside". Checks and the file work
// that follows are not atomic: this guards against hostile names, not against a second process
// racing us on the same disk.
class FolderGuard {
public:
    explicit FolderGuard(QString folder);

    const QString& folder() const { return _folder; }
    bool contains(const QString& path) const;

    // Each refuses (false, and a warning in the log) a path outside the folder.
    // Creates the folders leading to `path` (inside only, 0700).
    bool makeParent(const QString& path) const;
    // Opens `file` for `mode`; a new file is made readable by the user alone.
    bool open(QFile& file, QIODevice::OpenMode mode) const;
    // True when the file is gone afterwards (or never was).
    bool remove(const QString& path) const;
    // Replaces `to` with `from`.
    bool rename(const QString& from, const QString& to) const;

private:
    bool _allowed(const QString& path, const char* what) const;

    QString _folder;
};
