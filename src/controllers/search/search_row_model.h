#pragma once

#include "controllers/browse/catalogue_rows_model.h"

#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

// One row of the search page (channels, movies or series): the found items, or why its list
// could not be searched.
class SearchRowModel : public CatalogueRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the search controller owns its rows")
    // "live", "movie" or "series".
    Q_PROPERTY(QString kind READ kind CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // The list is (re)loading for this row.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    // A translation key when the list could not be loaded; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged FINAL)
    // Something to show: items, a spinner or an error.
    Q_PROPERTY(bool shown READ shown NOTIFY stateChanged FINAL)

public:
    explicit SearchRowModel(const QString& kind, QObject* parent = nullptr);

    QString kind() const { return _kind; }
    bool loading() const { return _loading; }
    QString error() const { return _error; }
    bool shown() const { return !_rows.isEmpty() || _loading || !_error.isEmpty(); }

    // The rows of `source` to show, in this order.
    void show(std::shared_ptr<const CatalogueSource> source, QList<int> rows);
    void clear() { show(nullptr, {}); }
    void setState(bool loading, const QString& error);

signals:
    void countChanged();
    void stateChanged();

private:
    QString _kind;
    bool _loading = false;
    QString _error;
};
