#pragma once

#include "models/saved_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

// One tile of a home strip: a saved or catalogue item with what its card shows.
struct PosterStripEntry {
    SavedItem item;                 // enough to rebuild the channel, movie or series
    std::optional<double> rating;   // the badge; none hides it
    std::optional<double> progress; // the watched fraction; none shows no bar
};

// The tiles of a short horizontal strip of the home tab (at most a few dozen). Roles match the
// catalogue model's, so the same poster delegate reads both, plus `kind`.
class PosterStripModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home tab")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Roles { Kind = Qt::UserRole + 1, ItemId, Title, Image, Rating, Progress };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(_entries.size()); }
    const QList<PosterStripEntry>& entries() const { return _entries; }
    void setEntries(QList<PosterStripEntry> entries);
    // The record the tile stands for, rebuilt from the saved item: a LiveStream, VodStream or
    // Series, as the detail pages and the player take them.
    Q_INVOKABLE QVariant entryAt(int row) const;

signals:
    void countChanged();

private:
    QList<PosterStripEntry> _entries;
};
