#include "services/guide/guide_store.h"

#include "services/async.h"

#include <QtConcurrent>

GuideStore::GuideStore(QString folder, QObject* parent)
    : QObject(parent), _folder(std::move(folder)) {}

QFuture<GuideImportResult> GuideStore::replaceFrom(const QString& path) {
    QFuture<GuideImportResult> future = GuideImport::fromFile(_folder, path);
    whenFinished(this, future, [this](QFuture<GuideImportResult> done) {
        if (done.resultCount() > 0 && done.result().replaced)
            emit replaced();
    });
    return future;
}

QFuture<QHash<QString, NowNext>> GuideStore::nowNext(const QStringList& channelIds, qint64 at,
                                                     qint64 shiftSeconds) const {
    return QtConcurrent::run([folder = _folder, channelIds, at, shiftSeconds] {
        return GuideQueries(folder).nowNext(channelIds, at, shiftSeconds);
    });
}

QFuture<QList<GuideProgramme>> GuideStore::programmes(const QString& channelId, qint64 from,
                                                      qint64 to, qint64 shiftSeconds) const {
    return QtConcurrent::run([folder = _folder, channelId, from, to, shiftSeconds] {
        return GuideQueries(folder).programmes(channelId, from, to, shiftSeconds);
    });
}

QFuture<QList<GuideChannel>> GuideStore::channels() const {
    return QtConcurrent::run([folder = _folder] { return GuideQueries(folder).channels(); });
}
