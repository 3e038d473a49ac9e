#pragma once

#include "app/picture_network.h"

#include <QQmlNetworkAccessManagerFactory>

// Gives QML (logos, posters, backdrops) network access through a size-bounded disk cache, each
// fetch bounded in size and time.
class CachedNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qint64 kCacheBytes = 200LL * 1024 * 1024;
    explicit CachedNetworkFactory(PictureNetwork::Limits limits = {}) : _limits(limits) {}
    QNetworkAccessManager* create(QObject* parent) override;

private:
    PictureNetwork::Limits _limits;
};
