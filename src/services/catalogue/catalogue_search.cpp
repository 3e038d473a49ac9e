/*
 * Finds the rows whose search key contains the typed text and puts the better placed matches
 * first. SearchQuery::of() prepares the needle, searchable() tells whether it is long enough,
 * which find() does not check itself, and find() scans the index once.
 */
#include "services/catalogue/catalogue_search.h"

#include <array>
#include <vector>

SearchQuery SearchQuery::of(const QString& typed) {
    SearchQuery query;
    query.text = typed.trimmed().toLower();
    query.needle = FoldedNames::searchKey(query.text).trimmed();
    return query;
}

bool SearchQuery::searchable() const {
    int characters = 0;
    // A surrogate pair counts as one character, and counting stops at the minimum.
    for (qsizetype i = 0; i < needle.size() && characters < kMinimumCharacters; ++i)
        if (!needle.at(i).isLowSurrogate())
            ++characters;
    return characters >= kMinimumCharacters;
}

namespace {

// The declaration order is the order of the results, and kRanks is the number of groups.
enum Rank { Whole, Start, WordStart, Inside, kRanks };

// For "star", "starship" is Start, "the star" WordStart and "superstar" Inside. Only the first
// occurrence in a key is judged.
Rank rankOf(QStringView key, qsizetype at, qsizetype length) {
    if (at == 0)
        return key.size() == length ? Whole : Start;
    const QChar before = key.at(at - 1);
    return before.isLetterOrNumber() || before.isMark() ? Inside : WordStart;
}

} // namespace

QList<int> CatalogueSearch::find(const CatalogueIndex& index, QStringView needle,
                                 const QSet<QString>& hiddenIds, int limit) {
    if (needle.isEmpty() || limit <= 0)
        return {};
    const QStringList& ids = index.categoryIds();
    std::vector<char> shown(size_t(ids.size()), 1);
    if (!hiddenIds.isEmpty())
        for (qsizetype p = 0; p < ids.size(); ++p)
            shown[size_t(p)] = !hiddenIds.contains(ids.at(p));

    // A group never needs more than the limit: the groups before it only push it further down.
    std::array<QList<int>, kRanks> groups;
    const int rows = int(index.size());
    for (int row = 0; row < rows; ++row) {
        const QStringView key = index.searchKey(row);
        if (key.size() < needle.size())
            continue;
        const qsizetype at = key.indexOf(needle);
        if (at < 0 || !shown[size_t(index.categoryPosition(row))])
            continue;
        QList<int>& group = groups[rankOf(key, at, needle.size())];
        if (group.size() < limit)
            group.append(row);
    }
    QList<int> found;
    for (const QList<int>& group : groups) {
        // Takes what still fits: with a limit of 5 and groups of 2 and 4, it takes 2 and then 3.
        // Within a group, rows keep their list order.
        found.append(group.first(qMin(group.size(), qsizetype(limit - found.size()))));
        if (found.size() >= limit)
            break;
    }
    return found;
}
