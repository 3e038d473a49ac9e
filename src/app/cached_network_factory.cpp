/*
 * QML can call create() from several threads, so each call builds its own manager and cache and
 * only reads the shared limits.
 */
#include "app/cached_network_factory.h"

#include <QNetworkDiskCache>
#include <QStandardPaths>

QNetworkAccessManager* CachedNetworkFactory::create(QObject* parent) {
    auto* manager = new PictureNetwork(_limits, parent);
    auto* cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             "/images");
    cache->setMaximumCacheSize(kCacheBytes);
    manager->setCache(cache);
    return manager;
}
