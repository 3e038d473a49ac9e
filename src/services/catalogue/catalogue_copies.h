#pragma once

#include "services/catalogue/catalogue_snapshot.h"
#include "services/files/folder_guard.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The catalogue copies of every account in one folder of the cache: a file per account and
// section, named from the account id through SafeFileName. Holds no state but the folder, so
// one value may be used from any thread; reads and writes belong on a worker.
class CatalogueCopies {
public:
    explicit CatalogueCopies(QString folder);

    const QString& folder() const { return _guard.folder(); }
    QString pathOf(const QString& accountId, CatalogueSection section) const;

    // None when there is no usable copy. A copy that fails any check (size, magic, version,
    // checksum, its lists) is deleted, so it is not read again.
    std::optional<CatalogueSnapshot> read(const QString& accountId, CatalogueSection section) const;
    // An encoded snapshot in place of the account's copy, whole or not at all.
    bool write(const QString& accountId, CatalogueSection section, const QByteArray& encoded) const;
    void remove(const QString& accountId) const;

private:
    FolderGuard _guard;
};
