#pragma once

#include "controllers/browse/catalogue_source.h"
#include "models/category.h"
#include "models/live_stream.h"
#include "models/saved_item.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class PersonalLibrary;
class Settings;
class CatalogueProvider;

// A whole list of one section, however its source decoded it.
using BrowseListing = std::shared_ptr<const CatalogueSource>;

// What one browse section ("live", "movie" or "series") differs in: where its categories and
// its list come from, which of the viewer's items it shows ahead of "all", whether it sorts,
// and what a row plays. The lists come from the current account's CatalogueProvider, a
// server's client or a read playlist alike; the controller only calls these.
struct BrowseSection {
    // A pseudo-category made from the viewer's library.
    struct Saved {
        QString id;
        QString labelKey;
        QString icon;
    };

    QString key; // the library's kind and the settings' section
    // The recents row ("recent" or "resume") and the favourites row, in this order.
    Saved recents;
    Saved favorites;
    // Whether the viewer's sort mode applies; else the source's order. The recents keep the
    // library's order (newest first) either way.
    bool sortable = false;

    std::function<QFuture<QList<Category>>(CatalogueProvider&)> categories;
    std::function<QFuture<BrowseListing>(CatalogueProvider&)> listing;
    std::function<QList<SavedItem>(const PersonalLibrary&)> recentsOf;
    // The viewer's items as a list of this section's records.
    std::function<BrowseListing(const QList<SavedItem>&)> listingOf;
    // A row plays the shown list from it, for zapping: the stream address of a channel. Empty
    // where a row opens its page instead.
    std::function<QString(const CatalogueProvider&, const LiveStream&, const Settings*)> streamUrl;

    // "live", "series", and anything else the movies.
    static const BrowseSection& of(const QString& key);
};

// The library's record of a shown entry (a LiveStream, VodStream or Series); none for anything
// else.
std::optional<SavedItem> savedItemOf(const QVariant& entry);
