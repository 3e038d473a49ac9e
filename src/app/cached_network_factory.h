#pragma once

#include <QQmlNetworkAccessManagerFactory>

// Gives QML (logos, posters, backdrops) network access through a size-bounded disk cache.
class CachedNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qint64 kCacheBytes = 200LL * 1024 * 1024;
    QNetworkAccessManager* create(QObject* parent) override;
};
