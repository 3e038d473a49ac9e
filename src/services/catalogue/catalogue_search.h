#pragma once

#include "services/catalogue/catalogue_index.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

// A typed search text made ready for the names.
struct SearchQuery {
    static constexpr int kMinimumCharacters = 2;

    QString text;   // trimmed and lower-cased, as shown and compared with an earlier one
    QString needle; // folded as the names' search keys, trimmed

    static SearchQuery of(const QString& typed);
    // At least two characters (code points, so one emoji is one) once folded: a letter with
    // its tashkeel, or a space between two letters' worth of marks, is still too short.
    bool searchable() const;
};

namespace CatalogueSearch {

constexpr int kLimit = 40;

// The rows of `index` whose search key contains `needle`, leaving out the categories in
// `hiddenIds`, best first: the whole name, then names that start with it, then a word that
// starts with it, then anywhere; each group in server order. At most `limit` rows.
QList<int> find(const CatalogueIndex& index, QStringView needle, const QSet<QString>& hiddenIds,
                int limit = kLimit);

} // namespace CatalogueSearch
