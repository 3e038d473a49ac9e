#include "controllers/search/search_row_model.h"

#include "services/accounts/personal_library.h"

SearchRowModel::SearchRowModel(const QString& kind, QObject* parent)
    : QAbstractListModel(parent), _kind(kind) {}

void SearchRowModel::setLibrary(PersonalLibrary* library) {
    if (_library == library)
        return;
    if (_library)
        disconnect(_library, nullptr, this, nullptr);
    _library = library;
    if (_library)
        connect(_library, &PersonalLibrary::changed, this, &SearchRowModel::_progressChanged);
}

void SearchRowModel::show(std::shared_ptr<const CatalogueSource> source, QList<int> rows) {
    const int before = count();
    beginResetModel();
    _source = std::move(source);
    _rows = _source ? std::move(rows) : QList<int>();
    endResetModel();
    if (count() != before) {
        emit countChanged();
        emit stateChanged();
    }
}

void SearchRowModel::setState(bool loading, const QString& error) {
    if (loading == _loading && error == _error)
        return;
    _loading = loading;
    _error = error;
    emit stateChanged();
}

void SearchRowModel::_progressChanged() {
    if (_source && _source->hasProgress() && !_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {ProgressRole});
}

QVariant SearchRowModel::entryAt(int row) const {
    if (!_source || row < 0 || row >= _rows.size())
        return {};
    return _source->entry(_rows.at(row));
}

int SearchRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant SearchRowModel::data(const QModelIndex& index, int role) const {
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
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchRowModel::roleNames() const {
    return {{ItemIdRole, "itemId"},
            {TitleRole, "title"},
            {ImageRole, "image"},
            {RatingRole, "rating"},
            {ProgressRole, "progress"}};
}
