/*
 * Turns each call into a job on the store's own thread pool and returns its future. Each query job
 * opens a GuideQueries of its own, so its connection lives on one thread and it reads the guide in
 * place when the job runs. The jobs share one closing flag, which the destructor sets before
 * waiting for the pool: queued queries then skip their work and a running import stops.
 */
#include "services/guide/guide_store.h"

#include "services/async.h"

#include <QtConcurrent>

namespace {

// A reader still queued when the store goes answers nothing rather than hold its going up.
template <typename Read>
auto readOn(QThreadPool& pool, std::shared_ptr<std::atomic<bool>> closing, Read read) {
    return QtConcurrent::run(&pool, [closing = std::move(closing), read = std::move(read)] {
        return closing->load() ? decltype(read())() : read();
    });
}

} // namespace

GuideStore::GuideStore(QString folder, QObject* parent)
    : QObject(parent), _folder(std::move(folder)) {}

GuideStore::~GuideStore() {
    _closing->store(true);
    _workers.waitForDone();
}

QFuture<GuideImportResult> GuideStore::replaceFrom(const QString& path) {
    QFuture<GuideImportResult> future = GuideImport::fromFile(_folder, path, &_workers, _closing);
    whenFinished(this, future, [this](QFuture<GuideImportResult> done) {
        // A job that ended without a result has none to ask for, so the count is checked first.
        if (done.resultCount() > 0 && done.result().replaced)
            emit replaced();
    });
    return future;
}

QFuture<QHash<QString, NowNext>> GuideStore::nowNext(const QStringList& channelIds, qint64 at,
                                                     qint64 shiftSeconds) const {
    // Captured by value, because the job may run after this call has returned.
    return readOn(_workers, _closing, [folder = _folder, channelIds, at, shiftSeconds] {
        return GuideQueries(folder).nowNext(channelIds, at, shiftSeconds);
    });
}

QFuture<QList<GuideProgramme>> GuideStore::programmes(const QString& channelId, qint64 from,
                                                      qint64 to, qint64 shiftSeconds) const {
    return readOn(_workers, _closing, [folder = _folder, channelId, from, to, shiftSeconds] {
        return GuideQueries(folder).programmes(channelId, from, to, shiftSeconds);
    });
}

QFuture<QList<GuideChannel>> GuideStore::channels() const {
    return readOn(_workers, _closing,
                  [folder = _folder] { return GuideQueries(folder).channels(); });
}
