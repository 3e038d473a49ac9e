#pragma once

#include "controllers/browse/catalogue_source.h"
#include "services/catalogue/catalogue.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

class PersonalLibrary;

// The items of one browse pane: a row is a position in a catalogue the client already caches,
// so no record is copied. Choosing a category, a sort mode or a filter resets the model with
// an order the catalogue's index worked out when the list was decoded. Movies carry the
// watched fraction from the personal library, and follow it as it changes.
class CatalogueModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a browse controller owns its catalogue models")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // Case-insensitive; keeps the selected rows whose name contains it.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)

public:
    enum Roles {
        ItemIdRole = Qt::UserRole + 1,
        TitleRole,
        ImageRole,
        RatingRole,   // undefined without a rating
        ProgressRole, // undefined without a resume position
        CategoryIdRole,
        AddedRole,
        NumberRole,
    };
    Q_ENUM(Roles)

    explicit CatalogueModel(QObject* parent = nullptr);
    ~CatalogueModel() override;

    // A new catalogue keeps the selection, mode and filter.
    void setCatalogue(LiveCatalogue catalogue);
    void setCatalogue(VodCatalogue catalogue);
    void setCatalogue(SeriesCatalogue catalogue);
    void setLibrary(PersonalLibrary* library);

    // One category in a sort mode (sortModes(); anything else is server order).
    Q_INVOKABLE void select(const QString& categoryId, const QString& mode);
    // Every item whose category is one of `categoryIds` ("all" over the visible categories).
    Q_INVOKABLE void select(const QStringList& categoryIds, const QString& mode);
    // Every item of the catalogue, whatever its category (a list made of the viewer's items).
    Q_INVOKABLE void selectAll(const QString& mode);

    int count() const { return int(_rows.size()); }
    QString filter() const { return _filter; }
    void setFilter(const QString& filter);

    // The row of an item, or -1 when it is not shown.
    Q_INVOKABLE int rowOf(const QString& itemId) const;
    // The record of a row as a QVariant of its type (LiveStream, VodStream or Series); invalid
    // out of range.
    Q_INVOKABLE QVariant entryAt(int row) const;
    // The record of a row when the catalogue holds T, else null.
    template <class T> const T* recordAt(int row) const {
        const auto* source = dynamic_cast<const CatalogueSourceOf<T>*>(_source.get());
        return source && row >= 0 && row < _rows.size() ? &source->record(_rows.at(row)) : nullptr;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void filterChanged();

private:
    void _setSource(std::unique_ptr<CatalogueSource> source);
    void _reset();
    QList<int> _selectedRows() const;
    void _progressChanged();

    std::unique_ptr<CatalogueSource> _source;
    QPointer<PersonalLibrary> _library;
    enum class Selection { Everything, One, Several };
    Selection _selection = Selection::Everything; // nothing chosen yet: every item
    QStringList _categoryIds;
    SortMode _mode = SortMode::Server;
    QString _filter;
    QList<int> _rows; // items in display order
};
