#pragma once

#include "models/live_stream.h"
#include "models/series.h"
#include "models/vod_stream.h"
#include "services/catalogue/folded_names.h"
#include "services/catalogue/sort_items.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

// Items per category id, plus "all" for the total over the ids asked for. Ids without items
// have no entry.
using CategoryCounts = QHash<QString, int>;

// What a catalogue list looks like to its screens, worked out once when the list is decoded:
// each category's rows, each sort mode's order (globally and per category), the lower-cased
// names and the search keys, and the item count per category. Rows are positions in the list the
// index was built from. Immutable once built, so one index is shared by every view of the list and
// across threads.
class CatalogueIndex {
public:
    // The fields the index reads from one item.
    struct Keys {
        QString categoryId;
        QString name;
        qint64 added = 0;
        std::optional<double> rating;
    };

    static std::shared_ptr<const CatalogueIndex> empty();
    static std::shared_ptr<const CatalogueIndex> of(const QList<Keys>& items);
    static std::shared_ptr<const CatalogueIndex> of(const QList<VodStream>& movies);
    static std::shared_ptr<const CatalogueIndex> of(const QList<Series>& series); // lastModified
    static std::shared_ptr<const CatalogueIndex> of(const QList<LiveStream>& channels);

    qsizetype size() const { return _folded.size(); }
    // Lower-cased, as compared by the name orders and by filters.
    QStringView foldedName(int row) const { return _folded.at(row); }
    // Folded for search (Folding::Search).
    QStringView searchKey(int row) const { return _searchKeys.at(row); }
    const QString& categoryOf(int row) const { return _categoryIds.at(_categoryOfRow.at(row)); }
    // The place of a row's category in categoryIds().
    int categoryPosition(int row) const { return _categoryOfRow.at(row); }
    // The ids that have items, in order of first appearance.
    const QStringList& categoryIds() const { return _categoryIds; }

    // Every row in the mode.
    const QList<int>& rows(SortMode mode) const { return _orders[size_t(mode)]; }
    // The rows of one category in the mode (none for an unknown id). Shared, never copied.
    const QList<int>& rows(const QString& categoryId, SortMode mode) const;
    // The rows whose category is one of `categoryIds`, in the mode.
    QList<int> rows(const QSet<QString>& categoryIds, SortMode mode) const;

    int count(const QString& categoryId) const;
    // The counts of the visible ids that have items, and "all" as their total.
    CategoryCounts counts(const QStringList& visibleIds) const;

private:
    static constexpr size_t kModes = 5;
    // Lists this long are indexed on two threads.
    static constexpr qsizetype kSplitFrom = 8192;
    template <class Read>
    static std::shared_ptr<const CatalogueIndex> _build(qsizetype n, Read read);

    FoldedNames _folded;
    FoldedNames _searchKeys{Folding::Search};
    QList<int> _categoryOfRow; // positions in _categoryIds
    QStringList _categoryIds;
    QHash<QString, int> _categoryPosition;
    std::array<QList<int>, kModes> _orders;
    std::array<QList<QList<int>>, kModes> _byCategory; // [mode][category position]
};
