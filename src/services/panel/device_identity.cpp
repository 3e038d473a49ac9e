/*
 * Turns a stable machine id, or a random seed kept in the preferences when the system gives none,
 * into the pair a device shows. load picks the id, fromId hashes it with a fixed prefix, and macOf
 * and keyOf read separate bytes of that one digest. Prefix, byte positions and number formats
 * together fix the result, so changing one of them gives existing devices a new identity.
 */
#include "services/panel/device_identity.h"

#include "services/settings/preferences.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QSysInfo>

namespace {

const QString kSeedKey = QStringLiteral("deviceSeed");

QString newSeed() {
    QString seed;
    QRandomGenerator* secure = QRandomGenerator::system();
    // The seed has 8 to 16 hex digits, because a byte below 16 adds just one.
    for (int i = 0; i < 8; ++i)
        seed += QString::number(secure->bounded(256), 16);
    return seed;
}

} // namespace

DeviceIdentity::DeviceIdentity(QString mac, QString key, QString platform)
    : _mac(std::move(mac)), _key(std::move(key)), _platform(std::move(platform)) {}

DeviceIdentity DeviceIdentity::load(Preferences* store) {
    return load(store, [] { return QSysInfo::machineUniqueId(); });
}

DeviceIdentity DeviceIdentity::load(Preferences* store,
                                    const std::function<QByteArray()>& platformId) {
    QByteArray id = platformId ? platformId() : QByteArray();
    if (id.isEmpty()) {
        QString seed = store ? store->value(kSeedKey).toString() : QString();
        if (seed.isEmpty()) {
            seed = newSeed();
            // Without a store the seed lasts for this call alone, and the next load makes another
            // identity.
            if (store)
                store->setValue(kSeedKey, seed);
        }
        id = seed.toLatin1();
    }
    return fromId(id);
}

DeviceIdentity DeviceIdentity::fromId(const QByteArray& id) {
    const QByteArray digest = QCryptographicHash::hash("ombrix:" + id, QCryptographicHash::Sha256);
    return DeviceIdentity(macOf(digest), keyOf(digest), platformName());
}

QString DeviceIdentity::macOf(const QByteArray& digest) {
    QStringList parts;
    // Bytes 0a 1b 2c 3d 4e become "0a:1b:2c:3d:4e", five pairs where a network MAC has six.
    for (int i = 0; i < 5; ++i)
        parts << QStringLiteral("%1").arg(quint8(digest.at(i)), 2, 16, QLatin1Char('0'));
    return parts.join(':');
}

QString DeviceIdentity::keyOf(const QByteArray& digest) {
    // Byte 5 is deliberately skipped; the remainder comes before the offset so the key keeps
    // six digits even for the largest digest bytes.
    const quint32 n = (quint32(quint8(digest.at(6))) << 16) | (quint32(quint8(digest.at(7))) << 8) |
                      quint32(quint8(digest.at(8)));
    // Bytes ff ff ff make n 16777215, the remainder 577215 and the key 677215.
    return QString::number(100000 + n % 900000);
}

QString DeviceIdentity::platformName() {
#if defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_IOS)
    return QStringLiteral("ios");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#else
    return QSysInfo::kernelType().toLower();
#endif
}
