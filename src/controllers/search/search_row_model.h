#pragma once

#include "controllers/browse/catalogue_rows_model.h"

#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

// One row of the search page (channels, movies or series): the found items, or a spinner while
// its list loads.
class SearchRowModel : public CatalogueRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the search controller owns its rows")
    // "live", "movie" or "series".
    Q_PROPERTY(QString kind READ kind CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // The list is (re)loading for this row, or the search over the list just in is not shown yet.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    // Something to show: items or a spinner.
    Q_PROPERTY(bool shown READ shown NOTIFY stateChanged FINAL)

public:
    explicit SearchRowModel(const QString& kind, QObject* parent = nullptr);

    QString kind() const { return _kind; }
    bool loading() const { return _loading; }
    bool shown() const { return !_rows.isEmpty() || _loading; }

    // The rows of `source` to show, in this order.
    void show(std::shared_ptr<const CatalogueSource> source, QList<int> rows);
    void clear() { show(nullptr, {}); }
    void setLoading(bool loading);

signals:
    void countChanged();
    void stateChanged();

private:
    QString _kind;
    bool _loading = false;
};
