#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// One IPTV subscription (playlist) known to the device. Immutable: every change makes a new
// account (copyWith). The addresses are always kept in their canonical form (normalizeServer).
class Account {
public:
    // The values an account is built from; construction applies the address rules to them.
    // Usable with designated initialisers: Account({.id = "a1", .server = "tv.example:8080"}).
    struct Fields {
        QString id{};     // identity inside the program
        QString name{};   // display name
        QString server{}; // the address in use
        QString username{};
        QString password{};
        std::optional<qint64> dnsId{}; // the panel's number of the host the address came from
        bool fromPanel = false;        // assigned to the device by the panel
        std::optional<qint64> rid{};   // the panel's number of the reseller
        QString primary{};             // the main address while `server` is a backup, else empty
        QStringList backups{};         // further addresses of the same server, in order
        // "xtream", or "m3u" for a playlist link with an optional guide link. A playlist's
        // links are whole here (credentials included); only their password carries them to
        // the credential store.
        QString kind{};
        QString playlist{};
        QString guide{};
    };

    static inline const QString kXtream = QStringLiteral("xtream");
    static inline const QString kM3u = QStringLiteral("m3u");

    Account() = default;
    explicit Account(Fields fields);

    const QString& id() const { return _f.id; }
    const QString& name() const { return _f.name; }
    const QString& server() const { return _f.server; }
    const QString& username() const { return _f.username; }
    const QString& password() const { return _f.password; }
    std::optional<qint64> dnsId() const { return _f.dnsId; }
    bool fromPanel() const { return _f.fromPanel; }
    std::optional<qint64> rid() const { return _f.rid; }
    const QString& primary() const { return _f.primary; }
    const QStringList& backups() const { return _f.backups; }
    const QString& kind() const { return _f.kind; }
    bool isPlaylist() const { return _f.kind == kM3u; }
    const QString& playlist() const { return _f.playlist; }
    const QString& guide() const { return _f.guide; }
    const Fields& fields() const { return _f; }

    // The main address: `primary` when set, else `server`.
    QString mainServer() const;
    // Every address without repeats: the main address, then the backups in order.
    QStringList servers() const;
    // Same main address and the same backups in the same order.
    bool sameServers(const Account& other) const;

    // The same account on other addresses; the backups stay unless new ones are given.
    Account copyWith(const QString& primary, const QString& server,
                     const std::optional<QStringList>& backups = std::nullopt) const;

    // The one canonical form of a server address: scheme://host[:port], lower-case scheme and
    // host, "http://" added when no scheme is written, the scheme's default port, path, query,
    // fragment and user information dropped. Blank gives empty; an address without a host loses
    // its trailing slashes only.
    static QString normalizeServer(const QString& text);

    static Account fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    bool operator==(const Account& other) const;
    bool operator!=(const Account& other) const { return !(*this == other); }

private:
    Fields _f;
};

Q_DECLARE_METATYPE(Account)
