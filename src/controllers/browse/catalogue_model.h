#pragma once

#include "controllers/browse/catalogue_rows_model.h"
#include "services/catalogue/catalogue.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

// The items of one browse pane. Choosing a category, a sort mode or a filter resets the model
// with an order the catalogue's index worked out when the list was decoded.
class CatalogueModel : public CatalogueRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a browse controller owns its catalogue models")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // Case-insensitive; keeps the selected rows whose name contains it.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)

public:
    explicit CatalogueModel(QObject* parent = nullptr);
    ~CatalogueModel() override;

    // A new catalogue keeps the selection, mode and filter.
    void setCatalogue(LiveCatalogue catalogue);
    void setCatalogue(VodCatalogue catalogue);
    void setCatalogue(SeriesCatalogue catalogue);
    void setSource(std::shared_ptr<const CatalogueSource> source);

    // One category in a sort mode (sortModes(); anything else is server order).
    Q_INVOKABLE void select(const QString& categoryId, const QString& mode);
    // Every item whose category is one of `categoryIds` ("all" over the visible categories).
    Q_INVOKABLE void select(const QStringList& categoryIds, const QString& mode);
    // Every item of the catalogue, whatever its category (a list made of the viewer's items).
    Q_INVOKABLE void selectAll(const QString& mode);

    QString filter() const { return _filter; }
    void setFilter(const QString& filter);

    // The row of an item, or -1 when it is not shown.
    Q_INVOKABLE int rowOf(const QString& itemId) const;

signals:
    void countChanged();
    void filterChanged();

private:
    void _reset();
    QList<int> _selectedRows() const;

    enum class Selection { Everything, One, Several };
    Selection _selection = Selection::Everything; // nothing chosen yet: every item
    QStringList _categoryIds;
    SortMode _mode = SortMode::Server;
    QString _filter;
};
