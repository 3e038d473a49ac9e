/*
 * Holds a flat category list and turns each replacement into the smallest change it recognises.
 * Lists of equal length are compared by id: the same order leads to per-row updates, one displaced
 * row to a move, and anything else to a full reset. Row data is partly computed from position, so
 * a move or a shifted first real category also refreshes the arrow roles of rows whose own content
 * is unchanged.
 */
#include "controllers/browse/category_list_model.h"

#include <algorithm>

namespace {

bool sameIds(const QList<CategoryItem>& a, qsizetype aFrom, const QList<CategoryItem>& b,
             qsizetype bFrom, qsizetype n) {
    for (qsizetype k = 0; k < n; ++k) {
        if (a[aFrom + k].id != b[bFrom + k].id)
            return false;
    }
    return true;
}

} // namespace

void CategoryListModel::setItems(const QList<CategoryItem>& items) {
    if (items.size() == _items.size()) {
        // Two empty lists match here too, so _moveOne() is never handed an empty list.
        if (sameIds(items, 0, _items, 0, items.size())) {
            _updateChanged(items);
            return;
        }
        if (_moveOne(items))
            return;
    }
    // Compared before the assignment below makes both sizes equal.
    const bool countChanges = items.size() != _items.size();
    beginResetModel();
    _items = items;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

// Needs lists of equal size with at least one differing id, since the two scans below have no
// bounds check. Returns false, with nothing changed, when a single move can't explain the
// difference.
bool CategoryListModel::_moveOne(const QList<CategoryItem>& items) {
    // The rows that differ form one span; one move turns the old span into the new one.
    qsizetype first = 0;
    while (items[first].id == _items[first].id)
        ++first;
    qsizetype last = items.size() - 1;
    while (items[last].id == _items[last].id)
        --last;
    const qsizetype span = last - first;
    int from = -1;
    int to = -1;
    // Old A B C D, new A C D B: first is 1, last is 3, span is 2. B is now last and C D slid up by
    // one, so row 1 moves to 3. The opposite case, new A D B C, moves row 3 to 1.
    if (items[last].id == _items[first].id && sameIds(items, first, _items, first + 1, span)) {
        from = int(first); // moved down to last
        to = int(last);
    } else if (items[first].id == _items[last].id &&
               sameIds(items, first + 1, _items, first, span)) {
        from = int(last); // moved up to first
        to = int(first);
    } else {
        return false;
    }
    // Qt counts the destination before the row is taken out, so a move down from 1 to 3 passes 4.
    // QList::move takes the final position, 3.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    _items.move(from, to);
    endMoveRows();
    // The arrows' state follows the position; labels and counts may have changed too.
    _updateChanged(items);
    _dataChanged(int(first), int(last), {CanMoveUpRole, CanMoveDownRole});
    return true;
}

void CategoryListModel::_updateChanged(const QList<CategoryItem>& items) {
    // Read before _items is replaced, to compare with the new position afterwards.
    const int oldFirstReal = _firstRealRow();
    QList<int> changed;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!(items[i] == _items[i]))
            changed.append(int(i));
    }
    // Assigned before any signal, because views read data() while handling dataChanged.
    _items = items;
    for (int row : changed)
        _dataChanged(row, row);
    // An icon that came or went moves the first real row, which only the arrows read.
    if (oldFirstReal != _firstRealRow())
        _dataChanged(0, count() - 1, {CanMoveUpRole});
}

void CategoryListModel::setItemsFromVariant(const QVariantList& items) {
    QList<CategoryItem> list;
    list.reserve(items.size());
    for (const QVariant& value : items) {
        // A value that isn't a map gives an empty one, so its row stays in the list with blank
        // texts.
        const QVariantMap map = value.toMap();
        CategoryItem item{.id = map.value(QStringLiteral("id")).toString(),
                          .label = map.value(QStringLiteral("label")).toString(),
                          .icon = map.value(QStringLiteral("icon")).toString(),
                          .count = std::nullopt};
        bool ok = false;
        // toInt reports failure for an absent key, which keeps "unknown" apart from a real 0.
        const int count = map.value(QStringLiteral("count")).toInt(&ok);
        if (ok)
            item.count = count;
        list.append(item);
    }
    setItems(list);
}

int CategoryListModel::indexOf(const QString& id) const {
    const auto it = std::find_if(_items.cbegin(), _items.cend(),
                                 [&](const CategoryItem& item) { return item.id == id; });
    return it == _items.cend() ? -1 : int(it - _items.cbegin());
}

void CategoryListModel::setEditing(bool editing) {
    if (_editing == editing)
        return;
    _editing = editing;
    emit editingChanged();
    _dataChanged(0, count() - 1, {CountShownRole, CanMoveUpRole, CanMoveDownRole});
}

int CategoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant CategoryListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid, foreign and out-of-range indexes, so the access to _items below stays in
    // bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const CategoryItem& item = _items[row];
    switch (role) {
    case CategoryIdRole:
        return item.id;
    case LabelRole:
    case Qt::DisplayRole:
        return item.label;
    case IconRole:
        return item.icon;
    case CountRole:
        // An unknown count reads as -1; CountShownRole tells whether to show it.
        return item.count.value_or(-1);
    case MovableRole:
        return !item.isPseudo();
    case CanMoveUpRole:
        // With all, fav, News, Sports the first real row is 2: News can't go up, Sports can.
        // Below, Sports on row 3 is last and can't go down.
        return !item.isPseudo() && row > _firstRealRow();
    case CanMoveDownRole:
        return !item.isPseudo() && row < count() - 1;
    case CountShownRole:
        // While editing, real categories hide their counts and pseudo-categories keep theirs.
        return item.count.has_value() && (!_editing || item.isPseudo());
    case LockedRole:
        return item.locked;
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const {
    return {{CategoryIdRole, "categoryId"},
            {LabelRole, "label"},
            {IconRole, "icon"},
            {CountRole, "count"},
            {MovableRole, "movable"},
            {CanMoveUpRole, "canMoveUp"},
            {CanMoveDownRole, "canMoveDown"},
            {CountShownRole, "countShown"},
            {LockedRole, "locked"}};
}

void CategoryListModel::_dataChanged(int first, int last, const QList<int>& roles) {
    // An empty list gives last = -1 and sends nothing. Empty roles mean every role may have
    // changed.
    if (first <= last)
        emit dataChanged(index(first), index(last), roles);
}

int CategoryListModel::_firstRealRow() const {
    const auto it = std::find_if(_items.cbegin(), _items.cend(),
                                 [](const CategoryItem& item) { return !item.isPseudo(); });
    // Equals the row count when there is no real category.
    return int(it - _items.cbegin());
}
