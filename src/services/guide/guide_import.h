#pragma once

#include "services/guide/xmltv_reader.h"

#include <QFuture>
#include <QIODevice>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

// What replacing a guide came to.
struct GuideImportResult {
    XmltvResult reading;
    bool replaced = false; // the store now holds this guide
    QString storeError;    // the database could not be written
};

// Reads a guide into a store's folder: the XMLTV text (plain or gzip) goes through the reader
// straight into a new database, which takes the current one's place only when the whole guide
// was read. Memory stays bounded whatever the guide's size.
namespace GuideImport {

constexpr qsizetype kChunkBytes = 256 * 1024;

// On the calling thread: `source` is read to its end, or until `stop` is set (the read then
// ends Stopped and the current guide stays).
GuideImportResult run(const QString& folder, QIODevice& source,
                      const std::atomic<bool>* stop = nullptr);
// A file, on a thread of `pool` (the global one by default).
QFuture<GuideImportResult> fromFile(const QString& folder, const QString& path,
                                    QThreadPool* pool = nullptr,
                                    std::shared_ptr<const std::atomic<bool>> stop = nullptr);

} // namespace GuideImport

Q_DECLARE_METATYPE(GuideImportResult)
