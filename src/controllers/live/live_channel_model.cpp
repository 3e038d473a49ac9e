/*
 * Lays a row position and a favourite flag over the rows of a swappable source model and passes
 * the other roles through. A change of library announces the favourite role for all rows, while
 * resets, insertions and removals are checked against a stored count, so countChanged goes out
 * only when the number differs.
 */
#include "controllers/live/live_channel_model.h"

#include "controllers/browse/catalogue_model.h"
#include "controllers/browse/library_link.h"
#include "services/accounts/personal_library.h"

LiveChannelModel::LiveChannelModel(QObject* parent) : QIdentityProxyModel(parent) {
    // Setting another source resets the proxy, so a swap in show() reaches the count through this
    // signal.
    connect(this, &QAbstractItemModel::modelReset, this, &LiveChannelModel::_countMayHaveChanged);
    connect(this, &QAbstractItemModel::rowsInserted, this, &LiveChannelModel::_countMayHaveChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &LiveChannelModel::_countMayHaveChanged);
}

void LiveChannelModel::setLibrary(PersonalLibrary* library) {
    if (_library == library)
        return;
    relinkLibrary(this, _library.data(), library, &LiveChannelModel::_favoritesChanged);
    _library = library;
    _favoritesChanged();
}

void LiveChannelModel::show(CatalogueModel* model) {
    if (sourceModel() != model)
        setSourceModel(model);
}

std::optional<LiveStream> LiveChannelModel::channelAt(int row) const {
    // The cast gives null without a source, and the record is copied out, so the result outlives a
    // later refill of the model.
    const auto* catalogue = qobject_cast<const CatalogueModel*>(sourceModel());
    const LiveStream* channel = catalogue ? catalogue->recordAt<LiveStream>(row) : nullptr;
    return channel ? std::optional<LiveStream>(*channel) : std::nullopt;
}

QVariant LiveChannelModel::data(const QModelIndex& index, int role) const {
    switch (role) {
    case PositionRole:
        return index.isValid() ? index.row() + 1 : QVariant();
    case FavoriteRole:
        return index.isValid() && _library &&
               _library->isFavorite(QStringLiteral("live"),
                                    index.data(CatalogueModel::ItemIdRole).toString());
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QHash<int, QByteArray> LiveChannelModel::roleNames() const {
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(PositionRole, "position");
    names.insert(FavoriteRole, "favorite");
    return names;
}

// The hearts are the only per-row data the library changes.
void LiveChannelModel::_favoritesChanged() {
    // An empty list has no last row to build a range from.
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, 0), {FavoriteRole});
}

void LiveChannelModel::_countMayHaveChanged() {
    // Swapping 50 channels for 50 others stays silent; going from 50 to 49 is announced.
    if (rowCount() == _count)
        return;
    _count = rowCount();
    emit countChanged();
}
