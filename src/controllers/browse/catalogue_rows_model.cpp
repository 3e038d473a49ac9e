/*
 * Serves list rows that are just positions in a shared catalogue source: data() turns the row into
 * a position through _rows and asks the source for the field. Derived classes fill _source and
 * _rows, and must do so inside a model reset. The watched fraction is the one value from
 * elsewhere: it is looked up in the personal library on each read, so a library change needs only
 * a signal.
 */
#include "controllers/browse/catalogue_rows_model.h"

#include "controllers/browse/library_link.h"
#include "services/accounts/personal_library.h"

CatalogueRowsModel::CatalogueRowsModel(QObject* parent) : QAbstractListModel(parent) {}

CatalogueRowsModel::~CatalogueRowsModel() = default;

void CatalogueRowsModel::setLibrary(PersonalLibrary* library) {
    if (_library == library)
        return;
    // Must run before _library is overwritten, since the old library is needed to drop its
    // connection.
    relinkLibrary(this, _library.data(), library, &CatalogueRowsModel::_progressChanged);
    _library = library;
    _progressChanged();
}

void CatalogueRowsModel::_progressChanged() {
    // The library's signal is handled without knowing which item changed, so the progress of all
    // rows is announced. An empty list has no last row to name and is skipped.
    if (_source && _source->hasProgress() && !_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {ProgressRole});
}

QVariant CatalogueRowsModel::entryAt(int row) const {
    if (!_source || row < 0 || row >= _rows.size())
        return {};
    return _source->entry(_rows.at(row));
}

int CatalogueRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant CatalogueRowsModel::data(const QModelIndex& index, int role) const {
    // The index check also bounds the row, which _rows.at() below relies on.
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
        // An item without a stored position falls through to an invalid value, which differs from
        // a fraction of 0.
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

QHash<int, QByteArray> CatalogueRowsModel::roleNames() const {
    return {{ItemIdRole, "itemId"}, {TitleRole, "title"},       {ImageRole, "image"},
            {RatingRole, "rating"}, {ProgressRole, "progress"}, {CategoryIdRole, "categoryId"},
            {AddedRole, "added"},   {NumberRole, "number"}};
}
