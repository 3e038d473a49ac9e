#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Preferences;

// How the panel knows this device: a MAC-like identifier and a six-digit key, both derived from
// a stable id, so the same device always shows the same pair. Immutable once made; a
// default-made identity (before loading) has every field empty.
class DeviceIdentity {
public:
    DeviceIdentity() = default;
    DeviceIdentity(QString mac, QString key, QString platform);

    QString mac() const { return _mac; }
    QString key() const { return _key; }
    QString platform() const { return _platform; }
    bool isEmpty() const { return _mac.isEmpty(); }

    // The platform's stable id, else the saved random "deviceSeed" (made once when missing).
    // `platformId` stands in for the system's identifier in tests; empty means there is none.
    static DeviceIdentity load(Preferences* store);
    static DeviceIdentity load(Preferences* store, const std::function<QByteArray()>& platformId);

    // The identity of a given id, and the two derivations from its SHA-256 digest.
    static DeviceIdentity fromId(const QByteArray& id);
    static QString macOf(const QByteArray& digest);
    static QString keyOf(const QByteArray& digest);

    // The operating system's name in lower case ("linux" here).
    static QString platformName();

    friend bool operator==(const DeviceIdentity&, const DeviceIdentity&) = default;

private:
    QString _mac;
    QString _key;
    QString _platform;
};
