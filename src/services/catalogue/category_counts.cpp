/*
 * Settles the promise behind categoryCounts(): started() opens it, and each path through
 * afterLoad() that runs ends in finish(), with counts or with none.
 */
#include "services/catalogue/category_counts.h"

namespace CategoryCountsSteps {

namespace {

void finish(const Promise& promise, std::optional<CategoryCounts> counts) {
    promise->addResult(std::move(counts));
    promise->finish();
}

} // namespace

Promise started() {
    auto promise = std::make_shared<QPromise<std::optional<CategoryCounts>>>();
    promise->start();
    return promise;
}

void afterLoad(QObject* context, Promise promise, std::optional<Index> index,
               QFuture<QStringList> visibleIds) {
    // Two ways to have no index: the outer optional is empty when the load failed, the inner
    // pointer null when the list carried none.
    if (!index || !*index) {
        finish(promise, std::nullopt);
        return;
    }
    whenFinished(context, std::move(visibleIds),
                 [promise, index = *index](QFuture<QStringList> ids) {
                     std::optional<CategoryCounts> counts;
                     // result() rethrows a failure; caught here, counts stays empty and the
                     // promise still finishes.
                     try {
                         if (!ids.isCanceled() && ids.resultCount() > 0)
                             counts = index->counts(ids.result());
                     } catch (...) {
                     }
                     finish(promise, std::move(counts));
                 });
}

} // namespace CategoryCountsSteps
