#pragma once

#include "controllers/browse/catalogue_source.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

class PersonalLibrary;

// Rows that are positions in a catalogue the client already caches, so no record is copied.
// Movies carry the watched fraction from the personal library and follow it as it changes.
// The browse panes and the search page's rows choose their positions differently.
class CatalogueRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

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

    explicit CatalogueRowsModel(QObject* parent = nullptr);
    ~CatalogueRowsModel() override;

    int count() const { return int(_rows.size()); }
    void setLibrary(PersonalLibrary* library);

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

protected:
    std::shared_ptr<const CatalogueSource> _source;
    QList<int> _rows;

private:
    void _progressChanged();

    QPointer<PersonalLibrary> _library;
};
