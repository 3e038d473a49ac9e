/*
 * Builds a download request from a loosely typed map and passes its fields on to the download
 * manager.
 */
#include "services/downloads/download_request.h"

#include "services/downloads/downloads.h"

void DownloadRequest::start(Downloads* downloads) const {
    // Arguments go by position and seven of them are strings, so their order has to match add().
    downloads->add(chunks, ext, image, key, progressKey, subtitle, title, url);
}

DownloadRequest DownloadRequest::fromVariant(const QVariantMap& map) {
    DownloadRequest r;
    r.key = map.value(QStringLiteral("key")).toString();
    r.url = map.value(QStringLiteral("url")).toString();
    r.ext = map.value(QStringLiteral("ext")).toString();
    r.title = map.value(QStringLiteral("title")).toString();
    r.subtitle = map.value(QStringLiteral("subtitle")).toString();
    r.image = map.value(QStringLiteral("image")).toString();
    r.progressKey = map.value(QStringLiteral("progressKey")).toString();
    // The default of 1 applies only when the key is absent; a value that is no number becomes 0.
    r.chunks = map.value(QStringLiteral("chunks"), 1).toInt();
    return r;
}
