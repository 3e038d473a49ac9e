#pragma once

#include "models/category.h"
#include "services/catalogue/catalogue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// The three lists an account's catalogue is made of, each kept apart on disk.
enum class CatalogueSection : quint8 { Live = 1, Movies = 2, Series = 3 };
Q_DECLARE_METATYPE(CatalogueSection)

// One section of an account's catalogue as it was last received: its categories, its records
// (only the section's own list is filled) and, for a playlist, the address each record plays,
// in the records' order.
struct CatalogueSnapshot {
    CatalogueSection section = CatalogueSection::Movies;
    QDateTime savedAt;
    QList<Category> categories;
    LiveCatalogue live;
    VodCatalogue movies;
    SeriesCatalogue series;
    QStringList addresses; // empty, or one per record
    // Of the encoded lists: two snapshots with the same lists have the same one.
    quint32 checksum = 0;
};

// The file a snapshot is kept in, read in one pass: a fixed header (magic, version, section,
// time saved, payload size, the payload's CRC-32) and the lists as counts and length-prefixed
// UTF-8 texts, little-endian. A file from disk is outside data: every size is checked against
// what is left of it and every count is capped before anything is reserved.
namespace CatalogueSnapshotFile {

inline constexpr quint32 kVersion = 1;
inline constexpr qsizetype kHeaderSize = 32;
// Larger files are not read at all.
inline constexpr qint64 kMaxFileSize = 512LL * 1024 * 1024;
inline constexpr quint32 kMaxRecords = 4'000'000;

QByteArray encode(const CatalogueSnapshot& snapshot);
// A payload behind the header that vouches for it.
QByteArray framed(QByteArrayView payload, CatalogueSection section, const QDateTime& savedAt);
// The payload checksum an encoded file carries; 0 for something too short to be one.
quint32 checksumOf(QByteArrayView file);
// None for a file of another section, version, a failed checksum or any malformed part. The
// lists come with their index built.
std::optional<CatalogueSnapshot> decode(QByteArrayView file, CatalogueSection section);

} // namespace CatalogueSnapshotFile
