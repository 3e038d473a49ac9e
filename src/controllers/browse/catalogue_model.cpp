/*
 * Keeps a list of catalogue positions chosen by category, sort mode and name filter, without
 * copying records. Each change opens a model reset, alters one part of the state and calls
 * _reset(), which recomputes the rows from all of it and closes the reset. Source, selection and
 * filter can therefore be set in whichever order.
 */
#include "controllers/browse/catalogue_model.h"

CatalogueModel::CatalogueModel(QObject* parent) : CatalogueRowsModel(parent) {}

CatalogueModel::~CatalogueModel() = default;

void CatalogueModel::setCatalogue(LiveCatalogue catalogue) {
    setSource(std::make_shared<CatalogueSourceOf<LiveStream>>(std::move(catalogue)));
}

void CatalogueModel::setCatalogue(VodCatalogue catalogue) {
    setSource(std::make_shared<CatalogueSourceOf<VodStream>>(std::move(catalogue)));
}

void CatalogueModel::setCatalogue(SeriesCatalogue catalogue) {
    setSource(std::make_shared<CatalogueSourceOf<Series>>(std::move(catalogue)));
}

void CatalogueModel::setSource(std::shared_ptr<const CatalogueSource> source) {
    beginResetModel();
    _source = std::move(source);
    _reset();
}

void CatalogueModel::select(const QString& categoryId, const QString& mode) {
    beginResetModel();
    _selection = Selection::One;
    // Exactly one id is stored, which _selectedRows() relies on when it takes the first.
    _categoryIds = {categoryId};
    _mode = sortModeOf(mode);
    _reset();
}

void CatalogueModel::select(const QStringList& categoryIds, const QString& mode) {
    beginResetModel();
    _selection = Selection::Several;
    _categoryIds = categoryIds;
    _mode = sortModeOf(mode);
    _reset();
}

void CatalogueModel::selectAll(const QString& mode) {
    beginResetModel();
    _selection = Selection::Everything;
    _categoryIds.clear();
    _mode = sortModeOf(mode);
    _reset();
}

void CatalogueModel::setFilter(const QString& filter) {
    if (_filter == filter)
        return;
    beginResetModel();
    _filter = filter;
    _reset();
    // Sent after the reset, so a handler already sees the filtered rows.
    emit filterChanged();
}

// Ends the reset begun by the caller.
void CatalogueModel::_reset() {
    // Taken before _rows is replaced, to tell afterwards whether the count changed.
    const int before = count();
    _rows = _selectedRows();
    // Trimming affects only the match, as _filter keeps the text as given: " News " searches for
    // "news", and blanks alone filter nothing.
    const QString needle = _filter.trimmed().toLower();
    if (_source && !needle.isEmpty()) {
        const CatalogueIndex& index = _source->index();
        // Filtering walks the rows in order, so the sort survives.
        QList<int> kept;
        for (int item : std::as_const(_rows))
            if (index.foldedName(item).contains(needle))
                kept.append(item);
        _rows = std::move(kept);
    }
    endResetModel();
    if (count() != before)
        emit countChanged();
}

QList<int> CatalogueModel::_selectedRows() const {
    if (!_source)
        return {};
    const CatalogueIndex& index = _source->index();
    switch (_selection) {
    case Selection::Everything:
        return index.rows(_mode);
    case Selection::One:
        return index.rows(_categoryIds.first(), _mode);
    case Selection::Several:
        // The set drops duplicate ids.
        return index.rows(QSet<QString>(_categoryIds.cbegin(), _categoryIds.cend()), _mode);
    }
    return {};
}

int CatalogueModel::rowOf(const QString& itemId) const {
    if (!_source)
        return -1;
    // _rows maps rows to catalogue positions: with {7, 2, 9}, the item at position 2 is on row 1.
    // An item the filter removed gives -1.
    for (qsizetype row = 0; row < _rows.size(); ++row)
        if (_source->itemId(_rows.at(row)) == itemId)
            return int(row);
    return -1;
}
