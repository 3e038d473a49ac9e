/*
 * Writes pseudo-random files that come out the same for the same seed and size, and hashes files,
 * so that a download can be compared with its source by content.
 */
#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

// Source files of known content for the download tests, and their hashes.
namespace DownloadTestFiles {

inline QString make(const QString& path, qint64 size, quint32 seed) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QRandomGenerator random(seed);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
        const qint64 n = std::min<qint64>(left, block.size());
        // The whole block is refilled even when only n bytes of it are written, so no
        // uninitialized byte reaches the file.
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        file.write(block.constData(), n);
        left -= n;
    }
    return path;
}

// A file that cannot be opened gives an empty array, which equals no real hash.
inline QByteArray hashOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

} // namespace DownloadTestFiles
