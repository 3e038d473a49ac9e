#pragma once

#include "services/catalogue/folded_names.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The orders of the movie and series panes. "server" keeps the list as delivered.
enum class SortMode { Server, Added, Az, Za, Rating };

// The stored text of a mode; any text not among sortModes() reads as Server.
SortMode sortModeOf(const QString& mode);
// The modes in menu order: server, added, az, za, rating.
QStringList sortModes();

// Row orders over keys given in server order. Equal keys keep server order in every mode, so
// one list sorted twice, or once here and once through a CatalogueIndex, comes out the same.
namespace SortOrder {

// Unrated counts as -1, below any rating a server sends (0.0 included).
double ratingKey(std::optional<double> rating);

// Newest first.
QList<int> byAdded(const QList<qint64>& added);
// Lower-cased names compared code unit by code unit: a to z. With `twoThreads`, the names are
// sorted in two parts at once (see WorkAlongside); the order is the same.
QList<int> byName(const FoldedNames& names, bool twoThreads = false);
// Z to a, from the a-to-z order.
QList<int> byNameDescending(const QList<int>& byName, const FoldedNames& names);
// Highest first.
QList<int> byRating(const QList<double>& ratings);

} // namespace SortOrder

// A new list of `items` in `mode`; the input is never changed. `added(item)` gives the added
// time, `name(item)` the name and `rating(item)` an optional rating.
template <class T, class Added, class Name, class Rating>
QList<T> sortItems(const QList<T>& items, const QString& mode, Added added, Name name,
                   Rating rating) {
    QList<int> order;
    switch (sortModeOf(mode)) {
    case SortMode::Server:
        return items;
    case SortMode::Added: {
        QList<qint64> keys;
        keys.reserve(items.size());
        for (const T& item : items)
            keys.append(qint64(added(item)));
        order = SortOrder::byAdded(keys);
        break;
    }
    case SortMode::Az:
    case SortMode::Za: {
        FoldedNames keys;
        for (const T& item : items)
            keys.append(name(item));
        order = SortOrder::byName(keys);
        if (sortModeOf(mode) == SortMode::Za)
            order = SortOrder::byNameDescending(order, keys);
        break;
    }
    case SortMode::Rating: {
        QList<double> keys;
        keys.reserve(items.size());
        for (const T& item : items)
            keys.append(SortOrder::ratingKey(rating(item)));
        order = SortOrder::byRating(keys);
        break;
    }
    }
    QList<T> sorted;
    sorted.reserve(items.size());
    for (int row : order)
        sorted.append(items.at(row));
    return sorted;
}
