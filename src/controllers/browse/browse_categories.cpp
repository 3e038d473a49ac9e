/*
 * Turns the server's category list into the rows of a category column. updateVisible() passes the
 * stored list through the viewer's library, and rebuild() writes the rows from the result and the
 * counts, so rows are only as fresh as the last rebuild(). Categories and catalogue may arrive in
 * either order: the later one brings the counts, through updateVisible() with an index or through
 * countFrom().
 */
#include "controllers/browse/browse_categories.h"

#include "l10n/translator.h"

#include <QSet>

QStringList BrowseCategories::visibleIds() const {
    QStringList ids;
    ids.reserve(_visible.size());
    for (const Category& c : _visible)
        ids << c.id;
    return ids;
}

QString BrowseCategories::firstId(const QSet<QString>& skipped) const {
    for (const Category& c : _visible)
        if (!skipped.contains(c.id))
            return c.id;
    return kAll;
}

bool BrowseCategories::updateVisible(const CatalogueIndex* index) {
    if (!_server || !_library)
        return false;
    // The ids are compared as lists for the result, but as sets for the counts: going from a, b to
    // b, a returns true and counts nothing again.
    const QStringList before = visibleIds();
    _visible = _library->filterCategories(_section, *_server);
    const QStringList after = visibleIds();
    // A new order alone changes no count.
    if (index && (_counts.isEmpty() || QSet<QString>(after.cbegin(), after.cend()) !=
                                           QSet<QString>(before.cbegin(), before.cend())))
        _counts = index->counts(after);
    return before != after;
}

// Without a server list the counts are emptied, which makes updateVisible() count once the list is
// there.
void BrowseCategories::countFrom(const CatalogueIndex& index) {
    _counts = _server ? index.counts(visibleIds()) : CategoryCounts();
}

// A missing id gives no value rather than 0, so a count not known yet differs from an empty
// category.
std::optional<int> BrowseCategories::_countOf(const QString& id) const {
    const auto it = _counts.constFind(id);
    return it == _counts.cend() ? std::nullopt : std::optional<int>(*it);
}

void BrowseCategories::rebuild(const QList<Pseudo>& own, const Translator* translator,
                               const QSet<QString>& locked) {
    auto label = [translator](const QString& key) {
        return translator ? translator->text(key) : key;
    };
    QList<CategoryItem> items;
    items.reserve(own.size() + 1 + _visible.size());
    for (const Pseudo& p : own)
        items.append({p.id, label(p.labelKey), p.icon, p.count});
    // "All" leaves the locked categories out, and so does its count.
    std::optional<int> all = _countOf(kAll);
    // With 100 items in all and 30 in a locked category, "all" shows 70. A locked category without
    // a count takes nothing off, and an unknown total stays unknown.
    for (const Category& c : std::as_const(_visible))
        if (all && locked.contains(c.id))
            *all -= _countOf(c.id).value_or(0);
    items.append({kAll, label(kAll), QStringLiteral("apps"), all});
    for (const Category& c : std::as_const(_visible))
        items.append({c.id, c.hasName() ? c.name : label(QStringLiteral("otherCategory")),
                      QString(), _countOf(c.id), locked.contains(c.id)});
    _rows.setItems(items);
}

bool BrowseCategories::hasCustomOrder() const {
    return _library && _library->hasCustomOrder(_section);
}

void BrowseCategories::move(const QString& id, int delta) {
    if (!_library)
        return;
    // The library is given a target position, not a step: the third category (p = 2) moved by -1
    // goes to position 1. An id that is not visible moves nothing.
    for (qsizetype p = 0; p < _visible.size(); ++p)
        if (_visible.at(p).id == id) {
            _library->moveCategory(_section, _visible, id, int(p) + delta);
            return;
        }
}

void BrowseCategories::resetOrder() {
    if (_library)
        _library->resetOrder(_section);
}
