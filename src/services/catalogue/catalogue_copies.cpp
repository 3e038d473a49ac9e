/*
 * Maps an account and a section to one file in a guarded folder, and reads, replaces or deletes
 * that file. Paths come from pathOf, and the folder guard takes part in a read, a write and a
 * delete alike. Reading hands the bytes to the snapshot decoder and deletes what it rejects;
 * writing takes bytes that are already encoded and does not check them.
 */
#include "services/catalogue/catalogue_copies.h"

#include "services/files/private_files.h"
#include "services/files/safe_file_name.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcCatalogueCopies, "ombrix.catalogue")

namespace {

QString suffixOf(CatalogueSection section) {
    switch (section) {
    case CatalogueSection::Live:
        return QStringLiteral(".live.catalogue");
    case CatalogueSection::Movies:
        return QStringLiteral(".movies.catalogue");
    case CatalogueSection::Series:
        return QStringLiteral(".series.catalogue");
    }
    return {};
}

} // namespace

CatalogueCopies::CatalogueCopies(QString folder) : _guard(std::move(folder)) {}

QString CatalogueCopies::pathOf(const QString& accountId, CatalogueSection section) const {
    return _guard.folder() + QLatin1Char('/') + SafeFileName::fromId(accountId) + suffixOf(section);
}

std::optional<CatalogueSnapshot> CatalogueCopies::read(const QString& accountId,
                                                       CatalogueSection section) const {
    const QString path = pathOf(accountId, section);
    if (!_guard.contains(path))
        return std::nullopt;
    QFile file(path);
    // A file that does not open is left in place; only one that opened and then failed is deleted.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<CatalogueSnapshot> snapshot;
    // The size test avoids loading an oversized file; reading one byte past the limit lets decode
    // refuse one that grew after the test.
    if (file.size() <= CatalogueSnapshotFile::kMaxFileSize) {
        const QByteArray bytes = file.read(CatalogueSnapshotFile::kMaxFileSize + 1);
        snapshot = CatalogueSnapshotFile::decode(bytes, section);
    }
    // Closed before the removal below, since some platforms refuse to delete an open file.
    file.close();
    if (!snapshot) {
        qCWarning(lcCatalogueCopies).noquote()
            << "deleting an unusable catalogue copy" << QFileInfo(path).fileName();
        _guard.remove(path);
    }
    return snapshot;
}

bool CatalogueCopies::write(const QString& accountId, CatalogueSection section,
                            const QByteArray& encoded) const {
    const QString path = pathOf(accountId, section);
    if (!_guard.makeParent(path))
        return false;
    QSaveFile file(path);
    // A short write counts as a failure; without a commit the previous copy stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size()) {
        file.cancelWriting();
        return false;
    }
    // Set before the commit, so the file has these permissions when it takes its final name.
    file.setPermissions(PrivateFiles::kFile);
    if (!file.commit()) {
        qCWarning(lcCatalogueCopies) << "could not keep a catalogue copy:" << file.errorString();
        return false;
    }
    return true;
}

void CatalogueCopies::remove(const QString& accountId) const {
    for (CatalogueSection section :
         {CatalogueSection::Live, CatalogueSection::Movies, CatalogueSection::Series})
        _guard.remove(pathOf(accountId, section));
}
