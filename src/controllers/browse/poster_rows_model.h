#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

// The items of a list model in rows of `columns`, for a list view whose delegates are rows of
// posters. Whatever the items do (a reset for another category or sort mode, rows added or
// taken), the rows change, arrive or leave at the end, and reset only for another column
// count: the view rebinds the rows it shows instead of making them anew.
class PosterRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged FINAL)
    // The source's roles, by name, that each cell carries.
    Q_PROPERTY(
        QStringList cellRoles READ cellRoles WRITE setCellRoles NOTIFY cellRolesChanged FINAL)
    // The items, not the rows.
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Roles {
        // The row's items, in order: a list of maps of the cell roles, short on the last row.
        CellsRole = Qt::UserRole + 1,
    };
    Q_ENUM(Roles)

    explicit PosterRowsModel(QObject* parent = nullptr);
    ~PosterRowsModel() override;

    QAbstractItemModel* source() const { return _source; }
    void setSource(QAbstractItemModel* source);
    int columns() const { return _columns; }
    void setColumns(int columns);
    QStringList cellRoles() const { return _cellRoles; }
    void setCellRoles(const QStringList& roles);
    int count() const { return _items; }

    // The row holding an item.
    int rowOf(int item) const { return item < 0 ? -1 : item / _columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void columnsChanged();
    void cellRolesChanged();
    void countChanged();
    // The source's items were replaced (a reset, or a new order): the rows show others now.
    void replaced();

private:
    int _rowsOf(int items) const { return (items + _columns - 1) / _columns; }
    void _attach(QAbstractItemModel* source);
    void _resolveRoles();
    // Follows the source's item count; every row from `firstChanged` on may show other items.
    void _follow(int firstChanged);
    void _sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles);

    QPointer<QAbstractItemModel> _source;
    QList<QMetaObject::Connection> _connections;
    int _columns = 5;
    QStringList _cellRoles;
    // Cell role name and the source's role for it.
    QList<std::pair<QString, int>> _roles;
    int _items = 0; // the source's count as the rows last showed it
};
