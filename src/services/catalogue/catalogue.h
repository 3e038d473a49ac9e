#pragma once

#include "models/live_stream.h"
#include "models/series.h"
#include "models/vod_stream.h"
#include "services/catalogue/catalogue_index.h"

#include <QList>
#include <QMetaType>

#include <memory>

// A catalogue list as the client caches it, with the index built beside it when it was
// decoded. Both are shared: copying a catalogue copies no record and rebuilds nothing.
template <class T> struct Catalogue {
    QList<T> items;
    std::shared_ptr<const CatalogueIndex> index = CatalogueIndex::empty();

    static Catalogue of(QList<T> list) {
        auto index = CatalogueIndex::of(list);
        return {std::move(list), std::move(index)};
    }
};

using LiveCatalogue = Catalogue<LiveStream>;
using VodCatalogue = Catalogue<VodStream>;
using SeriesCatalogue = Catalogue<Series>;

Q_DECLARE_METATYPE(LiveCatalogue)
Q_DECLARE_METATYPE(VodCatalogue)
Q_DECLARE_METATYPE(SeriesCatalogue)
