/*
 * Swaps a row's source and its found rows together inside one model reset, dropping the rows when
 * there is no source, and signals QML only when the count or the loading flag really changes.
 */
#include "controllers/search/search_row_model.h"

SearchRowModel::SearchRowModel(const QString& kind, QObject* parent)
    : CatalogueRowsModel(parent), _kind(kind) {}

void SearchRowModel::show(std::shared_ptr<const CatalogueSource> source, QList<int> rows) {
    const int before = count();
    beginResetModel();
    _source = std::move(source);
    _rows = _source ? std::move(rows) : QList<int>();
    endResetModel();
    // shown depends on whether there are rows, so stateChanged goes out along with countChanged.
    if (count() != before) {
        emit countChanged();
        emit stateChanged();
    }
}

void SearchRowModel::setLoading(bool loading) {
    if (loading == _loading)
        return;
    _loading = loading;
    emit stateChanged();
}
