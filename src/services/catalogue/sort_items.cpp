#include "services/catalogue/sort_items.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QStringList kModes{QStringLiteral("server"), QStringLiteral("added"), QStringLiteral("az"),
                         QStringLiteral("za"), QStringLiteral("rating")};

// The first four code units of a name as one number: most comparisons end here, without
// touching the texts (on 60 000 names that is most of the sorting time).
quint64 prefixOf(const QString& name) {
    quint64 prefix = 0;
    const qsizetype n = name.size();
    const QChar* units = name.constData();
    for (qsizetype i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < n ? units[i].unicode() : 0);
    return prefix;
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

QList<int> byName(const QStringList& lowered) {
    struct Key {
        quint64 prefix;
        int row;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(lowered.size()));
    for (qsizetype row = 0; row < lowered.size(); ++row)
        keys.push_back({prefixOf(lowered.at(row)), int(row)});
    std::sort(keys.begin(), keys.end(), [&lowered](const Key& a, const Key& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int byText = QStringView(lowered.at(a.row)).compare(QStringView(lowered.at(b.row)));
        return byText != 0 ? byText < 0 : a.row < b.row;
    });
    QList<int> order;
    order.reserve(lowered.size());
    for (const Key& key : keys)
        order.append(key.row);
    return order;
}

QList<int> byNameDescending(const QList<int>& byName, const QStringList& lowered) {
    // Reversed, each run of equal names comes out last row first: turn each run back.
    QList<int> order(byName.crbegin(), byName.crend());
    qsizetype start = 0;
    for (qsizetype i = 1; i <= order.size(); ++i) {
        if (i == order.size() || lowered.at(order.at(i)) != lowered.at(order.at(start))) {
            std::reverse(order.begin() + start, order.begin() + i);
            start = i;
        }
    }
    return order;
}

} // namespace SortOrder
