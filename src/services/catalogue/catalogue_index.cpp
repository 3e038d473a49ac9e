/*
 * Turns a list of items into tables of row numbers: an order per sort mode, the same order split
 * by category, and the folded names. Each of() overload wraps its list in a small reader for
 * _build, which first collects names, sort keys and categories, then derives the orders and from
 * them the category buckets. For long lists both stages are split over two threads, each half
 * writing its own data. The queries read these tables and never go back to the items.
 */
#include "services/catalogue/catalogue_index.h"

#include "services/catalogue/work_alongside.h"

#include <numeric>
#include <vector>

namespace {

// A lasting empty list, so rows() can return a reference for an unknown category too.
const QList<int> kNoRows;

// The fields of one item, read in place.
struct KeyRefs {
    const QString& categoryId;
    const QString& name;
    qint64 added;
    std::optional<double> rating;
};

} // namespace

// Built on first use and shared from then on; it has no rows and no categories.
std::shared_ptr<const CatalogueIndex> CatalogueIndex::empty() {
    static const auto none = of(QList<Keys>());
    return none;
}

// `read` is called from both threads and several times per row, so it must change nothing and give
// the same answer each time.
template <class Read>
std::shared_ptr<const CatalogueIndex> CatalogueIndex::_build(qsizetype n, Read read) {
    auto index = std::make_shared<CatalogueIndex>();
    // Each step splits into two halves of about equal work that share nothing but the items,
    // which are only read: the two cores of a small machine halve the time of a large list.
    const bool together = n >= kSplitFrom;
    // The total length of the names, so both text stores can reserve their room up front.
    qsizetype units = 0;
    for (qsizetype row = 0; row < n; ++row)
        units += read(row).name.size();

    // What the two threads write is kept apart until both are done: members side by side
    // would share cache lines, and each write would wait for the other core.
    FoldedNames folded;
    QList<qint64> added;
    QList<double> ratings;
    QList<int> perCategory;
    WorkAlongside::run(
        [&] {
            folded.reserve(n, units); // lower-casing rarely changes a length
            // Written in place: QList's append checks for growth and aliasing at every item.
            added.resize(n);
            ratings.resize(n);
            qint64* const addedOut = added.data();
            double* const ratingOut = ratings.data();
            for (qsizetype row = 0; row < n; ++row) {
                const auto keys = read(row);
                folded.append(keys.name);
                addedOut[row] = keys.added;
                ratingOut[row] = SortOrder::ratingKey(keys.rating);
            }
        },
        [&] {
            index->_categoryOfRow.resize(n);
            int* const categoryOut = index->_categoryOfRow.data();
            index->_searchKeys.reserve(n, units);
            // The decoder hands equal ids out as one shared text: the text's address finds its
            // category without hashing the text, and servers mostly list items category by
            // category, so the last one is the likeliest.
            QHash<const QChar*, int> byAddress;
            const QChar* lastId = nullptr;
            // No text has size -1, so the first row takes the lookup below and position -1 is
            // never used.
            qsizetype lastSize = -1;
            int lastPosition = -1;
            // Ids A, A, B, A give the positions 0, 0, 1, 0, the category ids A, B and the counts
            // 3, 1.
            for (qsizetype row = 0; row < n; ++row) {
                const auto keys = read(row);
                const QString& id = keys.categoryId;
                int position = lastPosition;
                if (id.constData() != lastId || id.size() != lastSize) {
                    const auto known = byAddress.constFind(id.constData());
                    // The size is compared too, as texts of different lengths may start at one
                    // address.
                    if (known != byAddress.constEnd() &&
                        index->_categoryIds.at(*known).size() == id.size()) {
                        position = *known;
                    } else if (const auto found = index->_categoryPosition.constFind(id);
                               found != index->_categoryPosition.constEnd()) {
                        // An equal id held in another buffer is found by its text, and its address
                        // is remembered for later rows.
                        position = *found;
                        byAddress.insert(id.constData(), position);
                    } else {
                        position = int(index->_categoryIds.size());
                        index->_categoryIds.append(id);
                        index->_categoryPosition.insert(id, position);
                        byAddress.insert(id.constData(), position);
                        perCategory.append(0);
                    }
                    lastId = id.constData();
                    lastSize = id.size();
                    lastPosition = position;
                }
                ++perCategory[position];
                categoryOut[row] = position;
                index->_searchKeys.append(keys.name);
            }
        },
        together);
    index->_folded = std::move(folded);

    auto& orders = index->_orders;
    // Each mode's rows per category follow from its order, on the thread that made it.
    auto bucket = [&](SortMode mode) {
        // Fills exactly sized lists through one write pointer per category, which relies on the
        // order naming each row once. With row categories 0, 0, 1, 0 and the order 2, 0, 3, 1,
        // category 0 gets 0, 3, 1 and category 1 gets 2. Both threads may run this at once: each
        // call writes only its own mode, and the counts are only read.
        auto& buckets = index->_byCategory[size_t(mode)];
        buckets.resize(perCategory.size());
        std::vector<int*> out(size_t(perCategory.size()));
        for (qsizetype c = 0; c < perCategory.size(); ++c) {
            buckets[c].resize(perCategory.at(c));
            out[size_t(c)] = buckets[c].data();
        }
        const int* const categoryOf = index->_categoryOfRow.constData();
        for (int row : orders[size_t(mode)])
            *out[size_t(categoryOf[row])]++ = row;
    };
    // Made before the split below, because the Za order is derived from it.
    orders[size_t(SortMode::Az)] = SortOrder::byName(index->_folded, together);
    WorkAlongside::run(
        [&] {
            orders[size_t(SortMode::Za)] =
                SortOrder::byNameDescending(orders[size_t(SortMode::Az)], index->_folded);
            bucket(SortMode::Az);
            bucket(SortMode::Za);
        },
        [&] {
            auto& server = orders[size_t(SortMode::Server)];
            server.resize(n);
            std::iota(server.begin(), server.end(), 0);
            orders[size_t(SortMode::Added)] = SortOrder::byAdded(added);
            orders[size_t(SortMode::Rating)] = SortOrder::byRating(ratings);
            bucket(SortMode::Server);
            bucket(SortMode::Added);
            bucket(SortMode::Rating);
        },
        together);
    return index;
}

std::shared_ptr<const CatalogueIndex> CatalogueIndex::of(const QList<Keys>& items) {
    // The return type is spelled out so that a reference comes back. The copy the loops take
    // shares the item's texts, so lookup by address still works.
    return _build(items.size(), [&items](qsizetype row) -> const Keys& { return items.at(row); });
}

std::shared_ptr<const CatalogueIndex> CatalogueIndex::of(const QList<VodStream>& movies) {
    return _build(movies.size(), [&movies](qsizetype row) {
        const VodStream& m = movies.at(row);
        return KeyRefs{m.categoryId, m.name, m.added, m.rating};
    });
}

std::shared_ptr<const CatalogueIndex> CatalogueIndex::of(const QList<Series>& series) {
    return _build(series.size(), [&series](qsizetype row) {
        const Series& s = series.at(row);
        return KeyRefs{s.categoryId, s.name, s.lastModified, s.rating};
    });
}

std::shared_ptr<const CatalogueIndex> CatalogueIndex::of(const QList<LiveStream>& channels) {
    return _build(channels.size(), [&channels](qsizetype row) {
        const LiveStream& c = channels.at(row);
        // Channels give no date or rating, so their Added and Rating sort keys are the same for
        // every row.
        return KeyRefs{c.categoryId, c.name, 0, std::nullopt};
    });
}

const QList<int>& CatalogueIndex::rows(const QString& categoryId, SortMode mode) const {
    const auto found = _categoryPosition.constFind(categoryId);
    return found == _categoryPosition.constEnd() ? kNoRows : _byCategory[size_t(mode)].at(*found);
}

QList<int> CatalogueIndex::rows(const QSet<QString>& categoryIds, SortMode mode) const {
    // One flag per category position makes the test per row an array read, not a hash lookup.
    std::vector<char> wanted(size_t(_categoryIds.size()), 0);
    qsizetype expected = 0;
    for (const QString& id : categoryIds) {
        if (const auto found = _categoryPosition.constFind(id);
            found != _categoryPosition.constEnd()) {
            wanted[size_t(*found)] = 1;
            // Any mode would do for counting, as a category has the same number of rows in each.
            expected += _byCategory[0].at(*found).size();
        }
    }
    // With 3 rows in A and 1 in B, {A, B} adds up to 4, the full size, and the ready order is
    // returned; {A} gives 3 and goes on to the filter.
    if (expected == size())
        return rows(mode);
    QList<int> out;
    out.reserve(expected);
    // Walking the whole order keeps the mode's order across categories, which joining their
    // buckets would not.
    for (int row : _orders[size_t(mode)])
        if (wanted[size_t(_categoryOfRow.at(row))])
            out.append(row);
    return out;
}

int CatalogueIndex::count(const QString& categoryId) const {
    const auto found = _categoryPosition.constFind(categoryId);
    return found == _categoryPosition.constEnd() ? 0 : int(_byCategory[0].at(*found).size());
}

CategoryCounts CatalogueIndex::counts(const QStringList& visibleIds) const {
    CategoryCounts counts;
    int total = 0;
    for (const QString& id : visibleIds) {
        const int n = count(id);
        // A repeated id counts once and one without items is skipped: A, A, Z with 3 rows in A and
        // none in Z gives 3 for A and a total of 3.
        if (n > 0 && !counts.contains(id)) {
            counts.insert(id, n);
            total += n;
        }
    }
    counts.insert(QStringLiteral("all"), total);
    return counts;
}
