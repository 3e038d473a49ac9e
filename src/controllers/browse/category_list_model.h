#pragma once

#include "controllers/browse/category_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The rows of a category column. A new list that differs from the old one by one moved row
// moves that row, and one with the same ids in the same order only updates the changed rows,
// so the delegates keep their identity and the focus stays where it was.
class CategoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY editingChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Roles {
        CategoryIdRole = Qt::UserRole + 1,
        LabelRole,
        IconRole,
        CountRole,
        MovableRole,
        CanMoveUpRole,
        CanMoveDownRole,
        CountShownRole,
        LockedRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    const QList<CategoryItem>& items() const { return _items; }
    void setItems(const QList<CategoryItem>& items);
    // From QML: maps with "id", "label", "icon" and "count" (absent or not a number: none).
    Q_INVOKABLE void setItemsFromVariant(const QVariantList& items);
    Q_INVOKABLE int indexOf(const QString& id) const;

    bool editing() const { return _editing; }
    void setEditing(bool editing);
    int count() const { return int(_items.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void editingChanged();
    void countChanged();

private:
    bool _moveOne(const QList<CategoryItem>& items);
    void _updateChanged(const QList<CategoryItem>& items);
    void _dataChanged(int first, int last, const QList<int>& roles = {});
    int _firstRealRow() const;

    QList<CategoryItem> _items;
    bool _editing = false;
};
