#include "services/guide/guide_import.h"

#include "services/guide/guide_writer.h"

#include <QFile>
#include <QtConcurrent>

namespace GuideImport {

GuideImportResult run(const QString& folder, QIODevice& source) {
    GuideImportResult out;
    GuideWriter writer(folder);
    if (!writer.isOpen()) {
        out.storeError = writer.error();
        return out;
    }
    XmltvReader reader([&](GuideChannel&& c) { return writer.add(c); },
                       [&](GuideProgramme&& p) { return writer.add(p); });
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(chunk.data(), kChunkBytes);
        if (n <= 0)
            break;
        if (!reader.feed(QByteArrayView(chunk.constData(), n)))
            break;
    }
    out.reading = reader.finish();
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

QFuture<GuideImportResult> fromFile(const QString& folder, const QString& path) {
    return QtConcurrent::run([folder, path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            GuideImportResult out;
            out.reading.outcome = XmltvOutcome::Empty;
            out.reading.detail = file.errorString();
            return out;
        }
        return run(folder, file);
    });
}

} // namespace GuideImport
