/*
 * Lays two computed values, a row number and a favourite flag, over whatever catalogue model is
 * currently the proxy's source. Other roles pass straight through, so swapping the source is
 * enough to change the list. Library changes touch only the favourite flag, while resets,
 * insertions and removals feed a remembered count that decides when countChanged fires.
 */
#include "controllers/browse/browse_item_model.h"

#include "controllers/browse/catalogue_model.h"
#include "controllers/browse/library_link.h"
#include "services/accounts/personal_library.h"

BrowseItemModel::BrowseItemModel(QObject* parent) : QIdentityProxyModel(parent) {
    connect(this, &QAbstractItemModel::modelReset, this, &BrowseItemModel::_countMayHaveChanged);
    connect(this, &QAbstractItemModel::rowsInserted, this, &BrowseItemModel::_countMayHaveChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &BrowseItemModel::_countMayHaveChanged);
}

void BrowseItemModel::setLibrary(PersonalLibrary* library) {
    if (_library == library)
        return;
    // The old library must still be in _library here, because its connections are cut before the
    // pointer is overwritten.
    relinkLibrary(this, _library.data(), library, &BrowseItemModel::_favoritesChanged);
    _library = library;
    _favoritesChanged();
}

void BrowseItemModel::setSection(const QString& section) {
    _section = section;
    _favoritesChanged();
}

void BrowseItemModel::show(CatalogueModel* model) {
    // Setting the same source again would reset the proxy for no change.
    if (sourceModel() != model)
        setSourceModel(model);
}

const CatalogueModel* BrowseItemModel::shown() const {
    return qobject_cast<const CatalogueModel*>(sourceModel());
}

std::optional<LiveStream> BrowseItemModel::channelAt(int row) const {
    const CatalogueModel* catalogue = shown();
    // Proxy rows equal source rows, so the row needs no mapping. A bad row or a catalogue of
    // another type gives null, and the result is a copy that outlives a later reset.
    const LiveStream* channel = catalogue ? catalogue->recordAt<LiveStream>(row) : nullptr;
    return channel ? std::optional<LiveStream>(*channel) : std::nullopt;
}

QVariant BrowseItemModel::data(const QModelIndex& index, int role) const {
    switch (role) {
    case PositionRole:
        return index.isValid() ? index.row() + 1 : QVariant();
    case FavoriteRole:
        return index.isValid() && _library &&
               _library->isFavorite(_section, index.data(CatalogueModel::ItemIdRole).toString());
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QHash<int, QByteArray> BrowseItemModel::roleNames() const {
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(PositionRole, "position");
    names.insert(FavoriteRole, "favorite");
    return names;
}

// The hearts are the only per-row data the library changes.
void BrowseItemModel::_favoritesChanged() {
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, 0), {FavoriteRole});
}

void BrowseItemModel::_countMayHaveChanged() {
    // _count is the last announced value: replacing 40 rows with 40 others stays silent.
    if (rowCount() == _count)
        return;
    _count = rowCount();
    emit countChanged();
}
