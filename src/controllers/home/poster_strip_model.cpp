/*
 * Serves a list of tiles to QML and swaps it whole through setEntries, which chooses between
 * repainting in place and a full reset by comparing lengths.
 */
#include "controllers/home/poster_strip_model.h"

int PosterStripModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant PosterStripModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PosterStripEntry& entry = _entries.at(index.row());
    switch (role) {
    case Kind:
        return entry.item.kind;
    case ItemId:
        return entry.item.id;
    case Title:
    case Qt::DisplayRole:
        return entry.item.name;
    case Image:
        return entry.item.image;
    case Rating:
        // An unset rating or progress comes out as an invalid QVariant, which QML sees as
        // undefined.
        return entry.rating ? QVariant(*entry.rating) : QVariant();
    case Progress:
        return entry.progress ? QVariant(*entry.progress) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> PosterStripModel::roleNames() const {
    return {{Kind, "kind"},   {ItemId, "itemId"}, {Title, "title"},
            {Image, "image"}, {Rating, "rating"}, {Progress, "progress"}};
}

void PosterStripModel::setEntries(QList<PosterStripEntry> entries) {
    if (entries.size() == _entries.size() && !entries.isEmpty()) {
        // A library change repaints the strip in place, so the focused tile stays put.
        _entries = std::move(entries);
        // No roles are named, so views reread all of them. Only the length was compared, so the
        // tiles may stand for different items now.
        emit dataChanged(index(0), index(int(_entries.size()) - 1));
        return;
    }
    // Worked out before the move below, after which the old length is gone. An empty list
    // replacing an empty one resets without countChanged.
    const bool countChanges = entries.size() != _entries.size();
    beginResetModel();
    _entries = std::move(entries);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

QVariant PosterStripModel::entryAt(int row) const {
    if (row < 0 || row >= _entries.size())
        return {};
    const SavedItem& item = _entries.at(row).item;
    if (item.kind == QLatin1String("live"))
        return QVariant::fromValue(item.toLive());
    if (item.kind == QLatin1String("movie"))
        return QVariant::fromValue(item.toMovie());
    // Any kind other than live and movie is rebuilt as a series.
    return QVariant::fromValue(item.toSeries());
}
