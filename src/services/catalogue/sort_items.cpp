#include "services/catalogue/sort_items.h"

#include "services/catalogue/work_alongside.h"

#include <algorithm>
#include <array>
#include <bit>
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

// A row's name as the sort reads it: the chunk it is ordered by, the chunk after it and the
// name's place, taken in row order once, so the first two rounds never reach into the names,
// whose rows lie scattered across memory by then, and later ones reach them in one step.
struct NameKey {
    Chunk chunk;
    Chunk next;
    const QChar* units;
    int row;
    int size;

    QStringView name() const { return QStringView(units, size); }
};

bool chunkBefore(const NameKey& a, const NameKey& b) {
    return a.chunk != b.chunk ? a.chunk < b.chunk : a.row < b.row;
}

// One stable counting pass per digit of `Bits` bits, from the lowest, through `spare`; digits
// every key shares cost no pass. Leaves the range in `begin`.
template <int Bits> void countingSort(NameKey* begin, NameKey* end, NameKey* spare) {
    constexpr size_t kBuckets = size_t(1) << Bits;
    const ptrdiff_t n = end - begin;
    Chunk differing = 0;
    for (const NameKey* k = begin; k != end; ++k)
        differing |= k->chunk ^ begin->chunk;
    std::vector<quint32> start(kBuckets + 1);
    NameKey* from = begin;
    NameKey* to = spare;
    for (int shift = 0; shift < 16 * int(kChunkUnits); shift += Bits) {
        auto digit = [shift](Chunk chunk) { return size_t(chunk >> shift) & (kBuckets - 1); };
        if (digit(differing) == 0)
            continue;
        std::fill(start.begin(), start.end(), 0);
        for (const NameKey* k = from; k != from + n; ++k)
            ++start[digit(k->chunk) + 1];
        for (size_t d = 1; d < start.size(); ++d)
            start[d] += start[d - 1];
        for (const NameKey* k = from; k != from + n; ++k)
            to[start[digit(k->chunk)]++] = *k;
        std::swap(from, to);
    }
    if (from != begin)
        std::copy(from, from + n, begin);
}

// Orders [begin, end) by chunk, equal chunks keeping the order they came in, using `spare` (as
// long as the range): a radix sort, a whole code unit a pass for a long range, a byte for a
// shorter one whose counts would cost more than its keys. Far fewer steps than comparing pairs
// of 128-bit numbers, whose outcome no branch predictor can guess.
void sortByChunk(NameKey* begin, NameKey* end, NameKey* spare) {
    const ptrdiff_t n = end - begin;
    if (n < 128)
        std::sort(begin, end, chunkBefore); // the row breaks ties: the order it came in
    else if (n < 8192)
        countingSort<8>(begin, end, spare);
    else
        countingSort<16>(begin, end, spare);
}

// Sorts rows by name eight code units at a time: each round orders by one chunk of plain
// numbers, and only rows that tie on it go on to the next. Names in a catalogue share long
// prefixes ("AR: ", "The Last ..."), where comparing whole texts would read the same prefix
// again at every comparison. The range comes in row order, and leaves ties in row order.
void sortByChunks(NameKey* begin, NameKey* end, NameKey* spare, qsizetype offset) {
    if (offset == kChunkUnits) {
        for (NameKey* k = begin; k != end; ++k)
            k->chunk = k->next;
    } else if (offset > kChunkUnits) {
        // Each name is a cache miss of its own: the next ones are asked for ahead.
        constexpr ptrdiff_t kAhead = 8;
        for (NameKey* k = begin; k != end; ++k) {
            if (end - k > kAhead)
                __builtin_prefetch(k[kAhead].units + std::min<qsizetype>(offset, k[kAhead].size));
            k->chunk = chunkOf(k->name(), offset);
        }
    }
    sortByChunk(begin, end, spare);
    for (NameKey* run = begin; run != end;) {
        NameKey* runEnd = run + 1;
        int longest = run->size;
        while (runEnd != end && runEnd->chunk == run->chunk) {
            longest = std::max(longest, runEnd->size);
            ++runEnd;
        }
        if (runEnd - run > 1) {
            if (longest > offset + kChunkUnits) {
                sortByChunks(run, runEnd, spare + (run - begin), offset + kChunkUnits);
            } else {
                // Every name ends here: equal but for a U+0000 padding cannot tell apart.
                std::stable_sort(run, runEnd, [](const NameKey& a, const NameKey& b) {
                    return a.name().compare(b.name()) < 0;
                });
            }
        }
        run = runEnd;
    }
}

// Rows in the ascending order of `keys`, equal keys in row order: a stable radix sort a byte
// at a time, leaving out the bytes every key shares (time stamps of one decade, ratings of one
// scale). Far cheaper than comparing tens of thousands of pairs.
QList<int> ascendingByRadix(const std::vector<quint64>& keys) {
    const qsizetype n = qsizetype(keys.size());
    std::vector<std::pair<quint64, int>> rows(keys.size());
    quint64 differing = 0;
    for (qsizetype row = 0; row < n; ++row) {
        rows[size_t(row)] = {keys[size_t(row)], int(row)};
        differing |= keys[size_t(row)] ^ keys[0];
    }
    std::vector<std::pair<quint64, int>> next(keys.size());
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differing >> shift) & 0xFF) == 0)
            continue;
        std::array<qsizetype, 257> start{};
        for (const auto& row : rows)
            ++start[((row.first >> shift) & 0xFF) + 1];
        for (size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (const auto& row : rows)
            next[size_t(start[(row.first >> shift) & 0xFF]++)] = row;
        rows.swap(next);
    }
    QList<int> order;
    order.reserve(n);
    for (const auto& row : rows)
        order.append(row.second);
    return order;
}

constexpr quint64 kSignBit = quint64(1) << 63;

// Keys whose unsigned order is the descending order of the values.
quint64 descendingKey(qint64 value) {
    return ~(quint64(value) ^ kSignBit);
}

quint64 descendingKey(double value) {
    if (value == 0)
        value = 0; // -0.0 ties with 0.0
    const auto bits = std::bit_cast<quint64>(value);
    return ~((bits & kSignBit) ? ~bits : bits | kSignBit);
}

template <class Key> QList<int> descending(const QList<Key>& keys) {
    std::vector<quint64> ordered;
    ordered.reserve(size_t(keys.size()));
    for (const Key key : keys)
        ordered.push_back(descendingKey(key));
    return ascendingByRadix(ordered);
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

QList<int> byName(const FoldedNames& names, bool twoThreads) {
    std::vector<NameKey> keys(size_t(names.size()));
    for (qsizetype row = 0; row < names.size(); ++row) {
        const QStringView name = names.at(row);
        keys[size_t(row)] = {chunkOf(name, 0), chunkOf(name, kChunkUnits), name.constData(),
                             int(row), int(name.size())};
    }
    NameKey* const begin = keys.data();
    NameKey* const end = begin + keys.size();
    std::vector<NameKey> spare(keys.size());
    NameKey* middle = begin;
    if (twoThreads && !keys.empty()) {
        // The names that start below the median of a sample of first chunks, and the others:
        // each part sorts on its own, and the parts follow each other. Each keeps row order,
        // which the sort relies on for ties.
        std::vector<Chunk> sample;
        const size_t step = std::max<size_t>(1, keys.size() / 255);
        for (size_t i = 0; i < keys.size(); i += step)
            sample.push_back(keys[i].chunk);
        std::nth_element(sample.begin(), sample.begin() + sample.size() / 2, sample.end());
        const Chunk pivot = sample[sample.size() / 2];
        NameKey* low = spare.data();
        NameKey* high = spare.data() + spare.size();
        for (const NameKey& k : keys)
            *(k.chunk < pivot ? low++ : --high) = k;
        std::reverse(high, spare.data() + spare.size()); // written last row first
        std::copy(spare.begin(), spare.end(), keys.begin());
        middle = begin + (low - spare.data());
    }
    NameKey* const spareMiddle = spare.data() + (middle - begin);
    WorkAlongside::run([&] { sortByChunks(middle, end, spareMiddle, 0); },
                       [&] { sortByChunks(begin, middle, spare.data(), 0); }, twoThreads);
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
