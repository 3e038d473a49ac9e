/*
 * Regroups a flat source model into rows of several cells, each row answering one role with a list
 * of maps. Source signals are translated into row numbers and passed to _follow(), which adds or
 * drops rows at the end and refreshes the cells that shifted. _items is the item count already
 * announced to views, and it changes only there, so rowCount() stays in step with the signals.
 * Cell contents are read from the source on demand.
 */
#include "controllers/browse/poster_rows_model.h"

#include <algorithm>

PosterRowsModel::PosterRowsModel(QObject* parent) : QAbstractListModel(parent) {}

PosterRowsModel::~PosterRowsModel() = default;

void PosterRowsModel::setSource(QAbstractItemModel* source) {
    // The destroyed handler calls _attach() directly, because the pointer is null by then and this
    // test would skip the cleanup.
    if (_source != source)
        _attach(source);
}

void PosterRowsModel::_attach(QAbstractItemModel* source) {
    for (const QMetaObject::Connection& c : std::as_const(_connections))
        disconnect(c);
    _connections.clear();
    _source = source;
    if (source) {
        // A reset may bring other role names, so they are looked up again before the rows are
        // refreshed.
        auto reset = [this] {
            _resolveRoles();
            _follow(0);
            emit replaced();
        };
        // An insertion or removal shifts every later item, so all cells from that item's row
        // onward change. Changes below a parent index are ignored.
        auto shifted = [this](const QModelIndex& parent, int first) {
            if (!parent.isValid())
                _follow(rowOf(first));
        };
        _connections = {
            connect(source, &QAbstractItemModel::modelReset, this, reset),
            connect(source, &QAbstractItemModel::layoutChanged, this, reset),
            connect(source, &QAbstractItemModel::rowsInserted, this, shifted),
            connect(source, &QAbstractItemModel::rowsRemoved, this, shifted),
            connect(source, &QAbstractItemModel::rowsMoved, this,
                    [this](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                        // Only items from the lower of the two positions onward can have shifted:
                        // moving 10 to 3 refreshes from the row of 3.
                        _follow(rowOf(std::min(first, to)));
                    }),
            connect(source, &QAbstractItemModel::dataChanged, this,
                    &PosterRowsModel::_sourceDataChanged),
            // Its pointer is already cleared by then.
            connect(source, &QObject::destroyed, this, [this] { _attach(nullptr); }),
        };
    }
    // Roles come first, since views may read the rows that _follow() announces at once. With a
    // null source this removes all rows.
    _resolveRoles();
    _follow(0);
    emit sourceChanged();
    emit replaced();
}

void PosterRowsModel::setColumns(int columns) {
    columns = std::max(1, columns);
    if (_columns == columns)
        return;
    // Another width puts different items in the rows, so they are reset as a whole.
    beginResetModel();
    _columns = columns;
    endResetModel();
    emit columnsChanged();
}

void PosterRowsModel::setCellRoles(const QStringList& roles) {
    if (_cellRoles == roles)
        return;
    _cellRoles = roles;
    _resolveRoles();
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0), index(rows - 1), {CellsRole});
    emit cellRolesChanged();
}

void PosterRowsModel::_resolveRoles() {
    _roles.clear();
    if (!_source)
        return;
    const QHash<int, QByteArray> names = _source->roleNames();
    for (const QString& name : std::as_const(_cellRoles)) {
        // A name the source doesn't offer is left out, and the cells then lack that key.
        const int role = names.key(name.toUtf8(), -1);
        if (role >= 0)
            _roles.append({name, role});
    }
}

void PosterRowsModel::_follow(int firstChanged) {
    const int items = _source ? _source->rowCount() : 0;
    // Kept apart from the row count: with 4 columns, going from 10 to 11 items changes count but
    // still fills 3 rows.
    const bool counted = items != _items;
    const int before = rowCount();
    const int after = _rowsOf(items);
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        // Must change between the begin and end calls, because rowCount() is computed from it.
        _items = items;
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        _items = items;
        endRemoveRows();
    }
    _items = items;
    // Only rows that existed before and still do need refreshing. From 10 to 13 items in 4
    // columns, row 3 is inserted and rows up to 2 are refreshed.
    const int last = std::min(before, after) - 1;
    if (firstChanged <= last)
        emit dataChanged(index(std::max(0, firstChanged)), index(last), {CellsRole});
    if (counted)
        emit countChanged();
}

void PosterRowsModel::_sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                         const QList<int>& roles) {
    if (topLeft.parent().isValid())
        return;
    // An empty role list means anything may have changed; otherwise changes to roles no cell shows
    // are dropped.
    const bool shown = roles.isEmpty() ||
                       std::any_of(_roles.cbegin(), _roles.cend(),
                                   [&](const auto& cell) { return roles.contains(cell.second); });
    // Capped to the rows already announced to views.
    const int last = std::min(rowOf(bottomRight.row()), rowCount() - 1);
    if (shown && rowOf(topLeft.row()) <= last)
        emit dataChanged(index(rowOf(topLeft.row())), index(last), {CellsRole});
}

int PosterRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : _rowsOf(_items);
}

QVariant PosterRowsModel::data(const QModelIndex& index, int role) const {
    if (role != CellsRole || !_source || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    QVariantList cells;
    const int first = index.row() * _columns;
    // The last row may be short: with 4 columns and 10 items, row 2 covers items 8 and 9.
    const int end = std::min(first + _columns, _items);
    cells.reserve(end - first);
    for (int item = first; item < end; ++item) {
        const QModelIndex at = _source->index(item, 0);
        QVariantMap cell;
        for (const auto& [name, sourceRole] : _roles)
            cell.insert(name, at.data(sourceRole));
        cells.append(cell);
    }
    return cells;
}

QHash<int, QByteArray> PosterRowsModel::roleNames() const {
    return {{CellsRole, "cells"}};
}
