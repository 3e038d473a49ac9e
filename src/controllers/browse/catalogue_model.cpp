#include "controllers/browse/catalogue_model.h"

#include "services/accounts/personal_library.h"

CatalogueModel::CatalogueModel(QObject* parent) : QAbstractListModel(parent) {}

CatalogueModel::~CatalogueModel() = default;

void CatalogueModel::setCatalogue(LiveCatalogue catalogue) {
    _setSource(std::make_unique<CatalogueSourceOf<LiveStream>>(std::move(catalogue)));
}

void CatalogueModel::setCatalogue(VodCatalogue catalogue) {
    _setSource(std::make_unique<CatalogueSourceOf<VodStream>>(std::move(catalogue)));
}

void CatalogueModel::setCatalogue(SeriesCatalogue catalogue) {
    _setSource(std::make_unique<CatalogueSourceOf<Series>>(std::move(catalogue)));
}

void CatalogueModel::_setSource(std::unique_ptr<CatalogueSource> source) {
    beginResetModel();
    _source = std::move(source);
    _reset();
}

void CatalogueModel::setLibrary(PersonalLibrary* library) {
    if (_library == library)
        return;
    if (_library)
        disconnect(_library, nullptr, this, nullptr);
    _library = library;
    if (_library)
        connect(_library, &PersonalLibrary::changed, this, &CatalogueModel::_progressChanged);
    _progressChanged();
}

void CatalogueModel::select(const QString& categoryId, const QString& mode) {
    beginResetModel();
    _selection = Selection::One;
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
    emit filterChanged();
}

// Ends the reset begun by the caller.
void CatalogueModel::_reset() {
    const int before = count();
    _rows = _selectedRows();
    const QString needle = _filter.trimmed().toLower();
    if (_source && !needle.isEmpty()) {
        const CatalogueIndex& index = _source->index();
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
        return index.rows(QSet<QString>(_categoryIds.cbegin(), _categoryIds.cend()), _mode);
    }
    return {};
}

void CatalogueModel::_progressChanged() {
    if (_source && _source->hasProgress() && !_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {ProgressRole});
}

int CatalogueModel::rowOf(const QString& itemId) const {
    if (!_source)
        return -1;
    for (qsizetype row = 0; row < _rows.size(); ++row)
        if (_source->itemId(_rows.at(row)) == itemId)
            return int(row);
    return -1;
}

QVariant CatalogueModel::entryAt(int row) const {
    if (!_source || row < 0 || row >= _rows.size())
        return {};
    return _source->entry(_rows.at(row));
}

int CatalogueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant CatalogueModel::data(const QModelIndex& index, int role) const {
    if (!_source ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int item = _rows.at(index.row());
    switch (role) {
    case ItemIdRole:
        return _source->itemId(item);
    case Qt::DisplayRole:
    case TitleRole:
        return _source->title(item);
    case ImageRole:
        return _source->image(item);
    case RatingRole:
        if (const auto rating = _source->rating(item))
            return *rating;
        return {};
    case ProgressRole:
        if (_library && _source->hasProgress())
            if (const auto progress = _library->progressOf(_source->progressKey(item)))
                return progress->fraction();
        return {};
    case CategoryIdRole:
        return _source->categoryId(item);
    case AddedRole:
        return _source->added(item);
    case NumberRole:
        return _source->number(item);
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogueModel::roleNames() const {
    return {{ItemIdRole, "itemId"}, {TitleRole, "title"},       {ImageRole, "image"},
            {RatingRole, "rating"}, {ProgressRole, "progress"}, {CategoryIdRole, "categoryId"},
            {AddedRole, "added"},   {NumberRole, "number"}};
}
