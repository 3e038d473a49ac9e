#pragma once

#include "controllers/browse/catalogue_source.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

class PersonalLibrary;

// One row of the search page (channels, movies or series): the found items, or why its list
// could not be searched. Rows are positions in a catalogue the client caches, so nothing is
// copied. Movies carry the watched fraction and follow the library as it changes.
class SearchRowModel : public QAbstractListModel {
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
    enum Roles {
        ItemIdRole = Qt::UserRole + 1,
        TitleRole,
        ImageRole,
        RatingRole,   // undefined without a rating
        ProgressRole, // undefined without a resume position
    };
    Q_ENUM(Roles)

    explicit SearchRowModel(const QString& kind, QObject* parent = nullptr);

    QString kind() const { return _kind; }
    int count() const { return int(_rows.size()); }
    bool loading() const { return _loading; }
    QString error() const { return _error; }
    bool shown() const { return !_rows.isEmpty() || _loading || !_error.isEmpty(); }

    void setLibrary(PersonalLibrary* library);
    // The rows of `source` to show, in this order.
    void show(std::shared_ptr<const CatalogueSource> source, QList<int> rows);
    void clear() { show(nullptr, {}); }
    void setState(bool loading, const QString& error);

    // The record of a row as a QVariant of its type; invalid out of range.
    QVariant entryAt(int row) const;
    template <class T> const T* recordAt(int row) const {
        const auto* source = dynamic_cast<const CatalogueSourceOf<T>*>(_source.get());
        return source && row >= 0 && row < _rows.size() ? &source->record(_rows.at(row)) : nullptr;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void stateChanged();

private:
    void _progressChanged();

    QString _kind;
    std::shared_ptr<const CatalogueSource> _source;
    QList<int> _rows;
    QPointer<PersonalLibrary> _library;
    bool _loading = false;
    QString _error;
};
