/*
 * Builds a table of three section descriptions whose function members hide the differences between
 * channels, movies and series. The fetching functions turn a typed catalogue into the common
 * listing type, and saved items go through the same wrapper, so callers handle both alike. The
 * table is filled on the first lookup and then handed out by reference. In the other direction, a
 * shown record is turned back into a saved item by its exact runtime type.
 */
#include "controllers/browse/browse_section.h"

#include "services/accounts/personal_library.h"
#include "services/catalogue/catalogue_provider.h"
#include "services/settings/settings.h"

namespace {

// Returns the base pointer type, so the futures of all three kinds end in the same BrowseListing.
// The catalogue is moved into the source, which then owns it.
template <class T> BrowseListing listingFrom(Catalogue<T> catalogue) {
    return std::make_shared<const CatalogueSourceOf<T>>(std::move(catalogue));
}

// The records the viewer's items were made from, in the library's order.
template <class T>
BrowseListing savedListing(const QList<SavedItem>& saved, T (SavedItem::*to)() const) {
    // `to` is the SavedItem conversion that yields T, so one loop serves the three kinds.
    QList<T> list;
    list.reserve(saved.size());
    for (const SavedItem& item : saved)
        list << (item.*to)();
    return listingFrom(Catalogue<T>::of(std::move(list)));
}

// Leaves sortable false, so channels stay in the source's order, and is the one section that sets
// streamUrl.
BrowseSection live() {
    BrowseSection s;
    s.key = QStringLiteral("live");
    s.recents = {QStringLiteral("recent"), QStringLiteral("recent"), QStringLiteral("history")};
    s.favorites = {QStringLiteral("fav"), QStringLiteral("favorites"), QStringLiteral("star")};
    s.categories = [](CatalogueProvider& api) { return api.liveCategories(); };
    s.listing = [](CatalogueProvider& api) {
        return api.liveCatalogue().then(&listingFrom<LiveStream>);
    };
    s.recentsOf = [](const PersonalLibrary& library) {
        return library.recentOf(QStringLiteral("live"));
    };
    s.listingOf = [](const QList<SavedItem>& saved) {
        return savedListing(saved, &SavedItem::toLive);
    };
    s.streamUrl = [](const CatalogueProvider& api, const LiveStream& channel,
                     const Settings* settings) {
        // Settings may be null; the format then falls back to "ts".
        return api.liveUrl(channel.id, settings ? settings->liveFormat() : QStringLiteral("ts"));
    };
    return s;
}

// Movies and series: "Continue watching" ahead of the favourites, sorted, a row opens its page.
BrowseSection vod(const QString& key) {
    // Only the shared half: categories, listing and listingOf are still empty here, and calling an
    // empty std::function throws, so movie() and series() must fill them in.
    BrowseSection s;
    s.key = key;
    s.recents = {QStringLiteral("resume"), QStringLiteral("continueWatching"),
                 QStringLiteral("play_circle_filled")};
    s.favorites = {QStringLiteral("fav"), QStringLiteral("favorites"), QStringLiteral("favorite")};
    s.sortable = true;
    // The key is captured by copy because the function outlives this call's parameter.
    s.recentsOf = [key](const PersonalLibrary& library) { return library.continueWatching(key); };
    return s;
}

BrowseSection movie() {
    BrowseSection s = vod(QStringLiteral("movie"));
    s.categories = [](CatalogueProvider& api) { return api.vodCategories(); };
    s.listing = [](CatalogueProvider& api) {
        return api.vodCatalogue().then(&listingFrom<VodStream>);
    };
    s.listingOf = [](const QList<SavedItem>& saved) {
        return savedListing(saved, &SavedItem::toMovie);
    };
    return s;
}

BrowseSection series() {
    BrowseSection s = vod(QStringLiteral("series"));
    s.categories = [](CatalogueProvider& api) { return api.seriesCategories(); };
    s.listing = [](CatalogueProvider& api) {
        return api.seriesCatalogue().then(&listingFrom<Series>);
    };
    s.listingOf = [](const QList<SavedItem>& saved) {
        return savedListing(saved, &SavedItem::toSeries);
    };
    return s;
}

} // namespace

const BrowseSection& BrowseSection::of(const QString& key) {
    // Built once and kept until the program ends, so returned references stay valid. The lookups
    // below use fixed positions: 0 live, 1 movie, 2 series.
    static const BrowseSection sections[] = {live(), movie(), series()};
    if (key == sections[0].key)
        return sections[0];
    if (key == sections[2].key)
        return sections[2];
    return sections[1];
}

std::optional<SavedItem> savedItemOf(const QVariant& entry) {
    // The type is tested first because value<T>() on a mismatched variant would yield a default
    // record instead of failing.
    if (entry.metaType() == QMetaType::fromType<LiveStream>())
        return SavedItem::live(entry.value<LiveStream>());
    if (entry.metaType() == QMetaType::fromType<VodStream>())
        return SavedItem::movie(entry.value<VodStream>());
    if (entry.metaType() == QMetaType::fromType<Series>())
        return SavedItem::series(entry.value<Series>());
    return std::nullopt;
}
