/*
 * Pumps a guide's bytes from a device through the XMLTV reader into a GuideWriter, and commits the
 * writer only when the reading came out Complete. The other ways out of run leave the writer to
 * its destructor, which deletes the half-built database. fromFile opens the file and does the same
 * on a pool thread.
 */
#include "services/guide/guide_import.h"

#include "services/guide/guide_writer.h"

#include <QFile>
#include <QtConcurrent>

namespace GuideImport {

GuideImportResult run(const QString& folder, QIODevice& source, const std::atomic<bool>* stop) {
    GuideImportResult out;
    GuideWriter writer(folder);
    if (!writer.isOpen()) {
        out.storeError = writer.error();
        return out;
    }
    const auto going = [stop] { return !stop || !stop->load(std::memory_order_relaxed); };
    XmltvReader reader([&](GuideChannel&& c) { return going() && writer.add(c); },
                       [&](GuideProgramme&& p) { return going() && writer.add(p); });
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(chunk.data(), kChunkBytes);
        if (n <= 0)
            break;
        if (!reader.feed(QByteArrayView(chunk.constData(), n)))
            break;
    }
    out.reading = reader.finish();
    // A failed insert makes the callback return false just as a set stop flag does, so the
    // writer's error is what tells the two apart.
    if (out.reading.outcome == XmltvOutcome::Stopped || !writer.error().isEmpty()) {
        out.storeError = writer.error();
        return out;
    }
    if (out.reading.outcome != XmltvOutcome::Complete)
        return out;
    out.replaced = writer.commit();
    out.storeError = writer.error();
    return out;
}

QFuture<GuideImportResult> fromFile(const QString& folder, const QString& path, QThreadPool* pool,
                                    std::shared_ptr<const std::atomic<bool>> stop) {
    // The lambda shares ownership of the flag, so the raw pointer handed to run stays valid for
    // the whole job.
    return QtConcurrent::run(pool ? pool : QThreadPool::globalInstance(), [folder, path, stop] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            GuideImportResult out;
            out.reading.outcome = XmltvOutcome::Empty;
            out.reading.detail = file.errorString();
            return out;
        }
        return run(folder, file, stop.get());
    });
}

} // namespace GuideImport
