/*
 * Holds the category rows and a parallel list of marks, one for each row at the same index. show()
 * replaces both together when the rows differ and otherwise updates single marks, so the two lists
 * keep the same length and data() can read both by one row number.
 */
#include "controllers/settings/hidden_category_model.h"

void HiddenCategoryModel::show(const QList<Category>& rows, const QSet<QString>& hidden,
                               const QSet<QString>& locked, const QSet<QString>& lockFixed) {
    QList<Marks> marks;
    marks.reserve(rows.size());
    // A fixed lock counts as locked too: an id found only in lockFixed gets both locked and
    // lockFixed.
    for (const Category& c : rows)
        marks << Marks{hidden.contains(c.id), locked.contains(c.id) || lockFixed.contains(c.id),
                       lockFixed.contains(c.id)};
    // Equal ids and names in the same order count as the same rows, so toggling a mark does not
    // reset the model and views keep their delegates and position.
    bool sameRows = rows.size() == _rows.size();
    for (qsizetype i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i].id == _rows[i].id && rows[i].name == _rows[i].name;
    if (!sameRows) {
        beginResetModel();
        _rows = rows;
        _marks = marks;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks[i] == _marks[i])
            continue;
        _marks[i] = marks[i];
        emit dataChanged(index(int(i)), index(int(i)), {HiddenRole, LockedRole, LockFixedRole});
    }
}

int HiddenCategoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant HiddenCategoryModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Category& c = _rows[index.row()];
    switch (role) {
    case IdRole:
        return c.id;
    case NameRole:
    case Qt::DisplayRole:
        return c.name;
    case HiddenRole:
        return _marks[index.row()].hidden;
    case LockedRole:
        return _marks[index.row()].locked;
    case LockFixedRole:
        return _marks[index.row()].lockFixed;
    default:
        return {};
    }
}

QHash<int, QByteArray> HiddenCategoryModel::roleNames() const {
    return {{IdRole, "categoryId"},
            {NameRole, "name"},
            {HiddenRole, "hidden"},
            {LockedRole, "locked"},
            {LockFixedRole, "lockFixed"}};
}
