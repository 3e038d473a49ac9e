#pragma once

#include "services/catalogue/catalogue_index.h"
#include "services/catalogue/catalogue_search.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <memory>

// One search over the three lists (channels, movies, series), as handed to a worker: the
// indexes are immutable and shared, so the worker reads them while the screen goes on.
struct SearchJob {
    static constexpr int kKinds = 3;

    QString needle;
    std::array<std::shared_ptr<const CatalogueIndex>, kKinds> indexes; // null: not searched
    std::array<QSet<QString>, kKinds> hiddenIds;
};

// The rows found in each list.
using SearchHits = std::array<QList<int>, SearchJob::kKinds>;

inline SearchHits runSearchJob(const SearchJob& job) {
    SearchHits hits;
    for (int kind = 0; kind < SearchJob::kKinds; ++kind)
        if (job.indexes[kind])
            hits[kind] = CatalogueSearch::find(*job.indexes[kind], job.needle, job.hiddenIds[kind]);
    return hits;
}
