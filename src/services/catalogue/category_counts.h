#pragma once

#include "services/async.h"
#include "services/catalogue/catalogue.h"
#include "services/catalogue/catalogue_index.h"

#include <QFuture>
#include <QPromise>
#include <QStringList>

#include <memory>
#include <optional>

namespace CategoryCountsSteps {

using Promise = std::shared_ptr<QPromise<std::optional<CategoryCounts>>>;
using Index = std::shared_ptr<const CatalogueIndex>;

Promise started();
// The rest once the list is in: none when it failed, else the counts once the ids are in.
void afterLoad(QObject* context, Promise promise, std::optional<Index> index,
               QFuture<QStringList> visibleIds);

} // namespace CategoryCountsSteps

// The item count of each visible category and "all", once the whole list and then the visible
// ids have arrived. Counting reads the index built with the list, so it walks nothing again.
// Any failure of either gives none: the screens then show no numbers. Answers on the thread of
// `context`, and never once `context` is gone.
template <class T>
QFuture<std::optional<CategoryCounts>>
categoryCounts(QObject* context, QFuture<Catalogue<T>> loadAll, QFuture<QStringList> visibleIds) {
    auto promise = CategoryCountsSteps::started();
    QFuture<std::optional<CategoryCounts>> answer = promise->future();
    whenFinished(context, std::move(loadAll),
                 [context, promise, visibleIds](QFuture<Catalogue<T>> all) {
                     std::optional<CategoryCountsSteps::Index> index;
                     try {
                         if (!all.isCanceled() && all.resultCount() > 0)
                             index = all.result().index;
                     } catch (...) {
                     }
                     CategoryCountsSteps::afterLoad(context, promise, std::move(index), visibleIds);
                 });
    return answer;
}
