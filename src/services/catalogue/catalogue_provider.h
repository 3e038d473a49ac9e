#pragma once

#include "models/category.h"
#include "models/epg_entry.h"
#include "models/series_info.h"
#include "models/vod_info.h"
#include "services/catalogue/catalogue.h"

#include <QFuture>
#include <QList>
#include <QString>

// Where the browse sections take their lists from: an Xtream server's client or a read
// playlist. Answers finish on the calling (UI) thread; failures are XtreamException, whose code
// is the translation key of the text shown.
class CatalogueProvider {
public:
    virtual ~CatalogueProvider() = default;

    virtual QFuture<QList<Category>> liveCategories() = 0;
    virtual QFuture<QList<Category>> vodCategories() = 0;
    virtual QFuture<QList<Category>> seriesCategories() = 0;
    virtual QFuture<LiveCatalogue> liveCatalogue() = 0;
    virtual QFuture<VodCatalogue> vodCatalogue() = 0;
    virtual QFuture<SeriesCatalogue> seriesCatalogue() = 0;
    // The address a channel plays; `format` is the viewer's stream format where the source
    // has a choice.
    virtual QString liveUrl(const QString& streamId, const QString& format) const = 0;
    // A detail page's facts and the addresses its items play; `ext` is the file's container
    // where the source builds the address from it.
    virtual QFuture<VodInfo> vodInfo(const QString& vodId) = 0;
    virtual QFuture<SeriesInfo> seriesInfo(const QString& seriesId) = 0;
    virtual QString movieUrl(const QString& streamId, const QString& ext) const = 0;
    virtual QString episodeUrl(const QString& episodeId, const QString& ext) const = 0;
    // The programme on now and the next ones of a channel. Never fails: none on any failure.
    virtual QFuture<QList<EpgEntry>> shortEpg(const QString& streamId, int limit) = 0;
};
