#include "services/catalogue/sort_items.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QStringList kModes{QStringLiteral("server"), QStringLiteral("added"), QStringLiteral("az"),
                         QStringLiteral("za"), QStringLiteral("rating")};

using Chunk = unsigned __int128;
constexpr qsizetype kChunkUnits = 8;

// Eight code units of a name from `offset` as one number, the first one highest; past the end
// reads as 0, so a name sorts before its own continuations.
Chunk chunkOf(QStringView name, qsizetype offset) {
    Chunk chunk = 0;
    const qsizetype n = name.size();
    const QChar* units = name.constData();
    for (qsizetype i = offset; i < offset + kChunkUnits; ++i)
        chunk = (chunk << 16) | (i < n ? units[i].unicode() : 0);
    return chunk;
}

struct NameKey {
    Chunk chunk;
    int row;
};

// Sorts rows by name eight code units at a time: each round orders by one chunk of plain
// numbers, and only rows that tie on it go on to the next. Names in a catalogue share long
// prefixes ("AR: ", "The Last ..."), where comparing whole texts would read the same prefix
// again at every comparison.
void sortByChunks(NameKey* begin, NameKey* end, qsizetype offset, const FoldedNames& names) {
    for (NameKey* k = begin; k != end; ++k)
        k->chunk = chunkOf(names.at(k->row), offset);
    std::sort(begin, end, [](const NameKey& a, const NameKey& b) {
        return a.chunk != b.chunk ? a.chunk < b.chunk : a.row < b.row;
    });
    for (NameKey* run = begin; run != end;) {
        NameKey* runEnd = run + 1;
        qsizetype longest = names.at(run->row).size();
        while (runEnd != end && runEnd->chunk == run->chunk) {
            longest = std::max(longest, names.at(runEnd->row).size());
            ++runEnd;
        }
        if (runEnd - run > 1) {
            if (longest > offset + kChunkUnits) {
                sortByChunks(run, runEnd, offset + kChunkUnits, names);
            } else {
                // Every name ends here: equal but for a U+0000 padding cannot tell apart.
                std::sort(run, runEnd, [&names](const NameKey& a, const NameKey& b) {
                    const int byText = names.at(a.row).compare(names.at(b.row));
                    return byText != 0 ? byText < 0 : a.row < b.row;
                });
            }
        }
        run = runEnd;
    }
}

template <class Key> QList<int> descending(const QList<Key>& keys) {
    std::vector<std::pair<Key, int>> pairs;
    pairs.reserve(size_t(keys.size()));
    for (qsizetype row = 0; row < keys.size(); ++row)
        pairs.emplace_back(keys.at(row), int(row));
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QList<int> order;
    order.reserve(keys.size());
    for (const auto& pair : pairs)
        order.append(pair.second);
    return order;
}

} // namespace

SortMode sortModeOf(const QString& mode) {
    switch (kModes.indexOf(mode)) {
    case 1:
        return SortMode::Added;
    case 2:
        return SortMode::Az;
    case 3:
        return SortMode::Za;
    case 4:
        return SortMode::Rating;
    default:
        return SortMode::Server;
    }
}

QStringList sortModes() {
    return kModes;
}

namespace SortOrder {

double ratingKey(std::optional<double> rating) {
    // A NaN would break the ordering the sort relies on; it is no rating.
    return rating && !std::isnan(*rating) ? *rating : -1.0;
}

QList<int> byAdded(const QList<qint64>& added) {
    return descending(added);
}

QList<int> byRating(const QList<double>& ratings) {
    return descending(ratings);
}

QList<int> byName(const FoldedNames& names) {
    std::vector<NameKey> keys(size_t(names.size()));
    for (qsizetype row = 0; row < names.size(); ++row)
        keys[size_t(row)].row = int(row);
    sortByChunks(keys.data(), keys.data() + keys.size(), 0, names);
    QList<int> order;
    order.reserve(names.size());
    for (const NameKey& key : keys)
        order.append(key.row);
    return order;
}

QList<int> byNameDescending(const QList<int>& byName, const FoldedNames& names) {
    // Reversed, each run of equal names comes out last row first: turn each run back.
    QList<int> order(byName.crbegin(), byName.crend());
    qsizetype start = 0;
    for (qsizetype i = 1; i <= order.size(); ++i) {
        if (i == order.size() || names.at(order.at(i)) != names.at(order.at(start))) {
            std::reverse(order.begin() + start, order.begin() + i);
            start = i;
        }
    }
    return order;
}

} // namespace SortOrder
