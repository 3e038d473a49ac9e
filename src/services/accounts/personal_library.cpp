/*
 * Holds the current account's lists and maps in memory and mirrors them as compact JSON text in
 * Preferences, one entry per sort of data and account. load() comes first: it sets the account id
 * that later writes append to their keys and fills the members that the queries read. A change
 * edits its member, rewrites that member's whole entry through a _save method and _write(), then
 * emits changed(). Recents and resume positions are used together, since a film is listed for
 * continuing while it has both.
 */
#include "services/accounts/personal_library.h"

#include "models/json_read.h"
#include "services/parental/adult_category.h"
#include "services/settings/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcLibrary, "ombrix.library")

namespace {

// Key prefixes, each completed with an account id. Changing one would leave data already stored
// under the old key unread.
const QString kFavorites = QStringLiteral("favorites_");
const QString kRecents = QStringLiteral("recent_");
const QString kProgress = QStringLiteral("progress_");
const QString kHidden = QStringLiteral("hidden_");
const QString kOrder = QStringLiteral("order_");

// A stored value that is not the JSON we wrote is skipped with a warning; the rest of the
// library still loads.
QJsonDocument storedJson(Preferences* store, const QString& key) {
    // An absent key is normal for a new account, so it gives an empty document without a warning.
    if (!store->contains(key))
        return {};
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(store->value(key).toString().toUtf8(), &error);
    // Logs just the part of the key before the first underscore, such as "favorites", which keeps
    // the account id out of the log. The document is null after a parse error, so callers see an
    // empty array or object.
    if (error.error != QJsonParseError::NoError)
        qCWarning(lcLibrary) << "skipping undecodable" << key.section('_', 0, 0);
    return doc;
}

QList<SavedItem> itemsFrom(const QJsonDocument& doc) {
    QList<SavedItem> items;
    for (const QJsonValue& v : doc.array())
        if (v.isObject())
            items << SavedItem::fromJson(v.toObject());
    return items;
}

QByteArray itemsJson(const QList<SavedItem>& items) {
    QJsonArray list;
    for (const SavedItem& item : items)
        list << item.toJson();
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Returns how many items went; callers take zero to mean the key was not in the list.
int removeKey(QList<SavedItem>& items, const QString& key) {
    return int(items.removeIf([&](const SavedItem& i) { return i.key() == key; }));
}

} // namespace

PersonalLibrary::PersonalLibrary(Preferences* store, QObject* parent)
    : QObject(parent), _store(store) {}

// Has to name each prefix that _write() is called with, or removing an account would leave some of
// its data behind.
QStringList PersonalLibrary::keysFor(const QString& accountId) {
    return {kFavorites + accountId, kRecents + accountId, kProgress + accountId,
            kHidden + accountId, kOrder + accountId};
}

void PersonalLibrary::load(const QString& accountId) {
    _accountId = accountId;
    _favorites = itemsFrom(storedJson(_store, kFavorites + accountId));
    _recents = itemsFrom(storedJson(_store, kRecents + accountId));
    _progress.clear();
    const QJsonObject progress = storedJson(_store, kProgress + accountId).object();
    for (auto it = progress.begin(); it != progress.end(); ++it)
        _progress.insert(it.key(), Progress::fromJson(JsonRead::objectOf(it.value())));
    // The maps are cleared before filling because insert() would otherwise leave the previous
    // account's sections in place.
    _hidden.clear();
    const QJsonObject hidden = storedJson(_store, kHidden + accountId).object();
    for (auto it = hidden.begin(); it != hidden.end(); ++it) {
        QSet<QString> ids;
        for (const QJsonValue& id : JsonRead::listOf(it.value()))
            ids.insert(JsonRead::textOf(id));
        // A section with an empty list is inserted too: isHidden() treats that differently from a
        // section that is absent.
        _hidden.insert(it.key(), ids);
    }
    _order.clear();
    const QJsonObject order = storedJson(_store, kOrder + accountId).object();
    for (auto it = order.begin(); it != order.end(); ++it) {
        QStringList ids;
        for (const QJsonValue& id : JsonRead::listOf(it.value()))
            ids << JsonRead::textOf(id);
        _order.insert(it.key(), ids);
    }
}

// ---- favourites -------------------------------------------------------------------------

QList<SavedItem> PersonalLibrary::favoritesOf(const QString& kind) const {
    QList<SavedItem> out;
    std::copy_if(_favorites.begin(), _favorites.end(), std::back_inserter(out),
                 [&](const SavedItem& i) { return i.kind == kind; });
    return out;
}

bool PersonalLibrary::isFavorite(const QString& kind, const QString& id) const {
    return std::any_of(_favorites.begin(), _favorites.end(),
                       [&](const SavedItem& i) { return i.kind == kind && i.id == id; });
}

void PersonalLibrary::toggleFavorite(const SavedItem& item) {
    // Nothing removed means the item was not a favourite yet, so it is added, at the front.
    if (removeKey(_favorites, item.key()) == 0)
        _favorites.prepend(item);
    _saveFavorites();
    emit changed();
}

// ---- recents ----------------------------------------------------------------------------

QList<SavedItem> PersonalLibrary::recentOf(const QString& kind) const {
    QList<SavedItem> out;
    std::copy_if(_recents.begin(), _recents.end(), std::back_inserter(out),
                 [&](const SavedItem& i) { return i.kind == kind; });
    return out;
}

QList<SavedItem> PersonalLibrary::continueWatching(const QString& kind) const {
    if (kind == QLatin1String("series"))
        return recentOf(kind);
    // Any kind other than series needs a stored position under a "movie:" key to be listed.
    QList<SavedItem> out;
    for (const SavedItem& item : recentOf(kind))
        if (_progress.contains("movie:" + item.id))
            out << item;
    return out;
}

// The first eight recents that are not live channels, in the order of the recents.
QList<SavedItem> PersonalLibrary::recentLibrary() const {
    QList<SavedItem> out;
    for (const SavedItem& item : _recents) {
        if (item.kind == QLatin1String("live"))
            continue;
        out << item;
        if (out.size() == 8)
            break;
    }
    return out;
}

std::optional<SavedItem> PersonalLibrary::lastWatched(const QString& seriesId) const {
    // addRecent() puts the newest item in front, so the first match is the one added last.
    for (const SavedItem& item : _recents)
        if (item.kind == QLatin1String("series") && item.id == seriesId)
            return item;
    return std::nullopt;
}

// Removing the old entry first makes a repeated item move to the front instead of appearing twice.
void PersonalLibrary::addRecent(const SavedItem& item) {
    removeKey(_recents, item.key());
    _recents.prepend(item);
    // Counts items of this kind from the front, the new one being number 1. With a limit of 40 the
    // 41st and later are dropped, while other kinds fail the first test and are neither counted
    // nor removed.
    int sameKind = 0;
    _recents.removeIf(
        [&](const SavedItem& i) { return i.kind == item.kind && ++sameKind > kRecentsPerKind; });
    _saveRecents();
    emit changed();
}

void PersonalLibrary::removeRecent(const QString& kind, const QString& id) {
    SavedItem item;
    item.kind = kind;
    item.id = id;
    const bool recent = removeKey(_recents, item.key()) > 0;
    // The position is removed even when the film is not among the recents. The kind test comes
    // first, so removing a series leaves positions alone.
    const bool position = kind == QLatin1String("movie") && _progress.remove("movie:" + id);
    if (recent)
        _saveRecents();
    if (position)
        _saveProgress();
    // One signal at most, after both entries are written, so observers never see the item half
    // removed.
    if (recent || position)
        emit changed();
}

// ---- resume positions -------------------------------------------------------------------

std::optional<Progress> PersonalLibrary::progressOf(const QString& key) const {
    const auto it = _progress.constFind(key);
    return it == _progress.constEnd() ? std::nullopt : std::optional<Progress>(*it);
}

void PersonalLibrary::saveProgress(const QString& key, qint64 positionMs, qint64 durationMs) {
    // Without a known length the end cannot be judged, so a position stored earlier is left as it
    // is.
    if (key.isEmpty() || durationMs <= 0)
        return;
    // Both conditions must hold. In a film of 7,200,000 ms, 7,100,000 is near the end: 100,000
    // remain and 90 % is 6,480,000. In a clip of 600,000 ms, 500,000 also leaves 100,000 but is
    // below 540,000, so it is still kept.
    const bool nearTheEnd = durationMs - positionMs < 120'000 && positionMs > 0.9 * durationMs;
    // Near the end or in the first 15 seconds there is nothing to resume, and an older position is
    // forgotten as well. If none was stored, nothing is written or signalled.
    if (nearTheEnd || positionMs < 15'000) {
        if (!_progress.remove(key))
            return;
    } else {
        _progress.insert(key, Progress{positionMs, durationMs});
    }
    _saveProgress();
    emit changed();
}

// ---- categories -------------------------------------------------------------------------

bool PersonalLibrary::isHidden(const QString& section, const Category& category) const {
    // Once a section has an entry, even an empty one, it alone decides. The adult-category match
    // is just the default for sections without one.
    const auto it = _hidden.constFind(section);
    if (it != _hidden.constEnd())
        return it->contains(category.id);
    return AdultCategory::matches(category);
}

QList<Category> PersonalLibrary::visibleCategories(const QString& section,
                                                   const QList<Category>& categories) const {
    QList<Category> out;
    for (const Category& c : categories)
        if (!isHidden(section, c))
            out << c;
    return out;
}

QList<Category> PersonalLibrary::filterCategories(const QString& section,
                                                  const QList<Category>& categories) const {
    // Hidden categories are dropped before ranking, so their ids in the saved order have no
    // effect.
    QList<Category> visible = visibleCategories(section, categories);
    const QStringList order = _order.value(section);
    if (order.isEmpty())
        return visible;
    QHash<QString, qsizetype> rank;
    for (qsizetype i = order.size() - 1; i >= 0; --i) // a repeated id keeps its first place
        rank.insert(order[i], i);
    QList<QPair<qsizetype, Category>> ranked;
    // A category missing from the saved order ranks at the order's size plus its own place, behind
    // the listed ones. With the order B, A and the visible categories A, C, B, the ranks are 1, 3
    // and 0, giving B, A, C.
    for (qsizetype i = 0; i < visible.size(); ++i)
        ranked.append({rank.value(visible[i].id, order.size() + i), visible[i]});
    // Ranks can tie only when two categories share an id; a stable sort keeps those as they came.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Category> out;
    for (const auto& [r, c] : ranked)
        out << c;
    return out;
}

void PersonalLibrary::setHidden(const QString& section, const QList<Category>& categories,
                                const QSet<QString>& ids) {
    // Replaces the section's set rather than adding to it, and drops ids that are not among the
    // given categories. An empty result is stored as well, which switches off the adult default in
    // isHidden().
    QSet<QString> kept;
    for (const Category& c : categories)
        if (ids.contains(c.id))
            kept.insert(c.id);
    _hidden.insert(section, kept);
    _saveHidden();
    emit changed();
}

// An empty stored list counts as no order, as it does in filterCategories().
bool PersonalLibrary::hasCustomOrder(const QString& section) const {
    return !_order.value(section).isEmpty();
}

void PersonalLibrary::moveCategory(const QString& section, const QList<Category>& categories,
                                   const QString& categoryId, int index) {
    // The new order is built from the categories passed in, not from the saved one, so ids missing
    // from that list lose their saved place.
    QStringList ids;
    for (const Category& c : categories)
        ids << c.id;
    if (!ids.contains(categoryId))
        return;
    ids.removeOne(categoryId);
    // The index applies after the category was taken out: moving A to 1 in A, B, C gives B, A, C.
    // A negative index means the front and one past the end means the last place.
    ids.insert(std::clamp<qsizetype>(index, 0, ids.size()), categoryId);
    _order.insert(section, ids);
    _saveOrder();
    emit changed();
}

void PersonalLibrary::resetOrder(const QString& section) {
    _order.remove(section);
    _saveOrder();
    emit changed();
}

// ---- writes -----------------------------------------------------------------------------

void PersonalLibrary::_write(const QString& prefix, const QByteArray& json) {
    // Just the write is skipped: the members have changed by then, and the callers still emit
    // changed().
    if (_accountId.isEmpty())
        return; // nothing is kept for "no account"
    _store->setValue(prefix + _accountId, QString::fromUtf8(json));
}

void PersonalLibrary::_saveFavorites() {
    _write(kFavorites, itemsJson(_favorites));
}

void PersonalLibrary::_saveRecents() {
    _write(kRecents, itemsJson(_recents));
}

void PersonalLibrary::_saveProgress() {
    QJsonObject o;
    for (auto it = _progress.cbegin(); it != _progress.cend(); ++it)
        o.insert(it.key(), it.value().toJson());
    _write(kProgress, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void PersonalLibrary::_saveHidden() {
    QJsonObject o;
    for (auto it = _hidden.cbegin(); it != _hidden.cend(); ++it) {
        QStringList ids(it->begin(), it->end());
        // A QSet has no defined order; sorting makes the same set produce the same text each time.
        ids.sort();
        o.insert(it.key(), QJsonArray::fromStringList(ids));
    }
    _write(kHidden, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void PersonalLibrary::_saveOrder() {
    QJsonObject o;
    // These ids are written unsorted, because their sequence is the data itself.
    for (auto it = _order.cbegin(); it != _order.cend(); ++it)
        o.insert(it.key(), QJsonArray::fromStringList(*it));
    _write(kOrder, QJsonDocument(o).toJson(QJsonDocument::Compact));
}
