#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class PanelSync;

// Decides when the panel's offer of a new version is on screen: never while a player screen is
// open; a forced offer until the panel withdraws or changes it; an optional one until the viewer
// puts it off, which holds for this run of the program unless the offer changes.
class UpdateGate : public QObject {
    Q_OBJECT
    Q_PROPERTY(int playerOpen READ playerOpen NOTIFY playerOpenChanged FINAL)
    // The offer to show now: "force", "title", "text", "url", "min", "key"; empty for none.
    Q_PROPERTY(QVariantMap offer READ offer NOTIFY offerChanged FINAL)
    Q_PROPERTY(QString version READ version CONSTANT FINAL)

public:
    // Opens an address in the system; answers whether it did.
    using Opener = std::function<bool(const QUrl&)>;

    using QObject::QObject;

    int playerOpen() const { return _playerOpen; }
    void playerOpened();
    // Never below zero: a stray close must not hide the next open player.
    void playerClosed();

    void setPanel(PanelSync* panel);
    void setOpener(Opener opener) { _opener = std::move(opener); }

    QVariantMap offer() const { return _offer; }
    static QString version();

    // The viewer closed the optional offer on screen: it stays away for this run.
    Q_INVOKABLE void putOff();
    // Opens the offer's address; store links the system cannot open are tried on the store's
    // web site. Answers whether something opened.
    Q_INVOKABLE bool openOffer() const;

    // The web page standing for a store link ("market://…", "amzn://apps/android…"); empty for
    // any other address.
    static QString storeFallback(const QString& url);

signals:
    void playerOpenChanged();
    void offerChanged();

private:
    // Notifications arrive in the middle of other work: the decision runs once they are done.
    void _check();
    void _apply();

    int _playerOpen = 0;
    QPointer<PanelSync> _panel;
    Opener _opener;
    QVariantMap _offer;
    QSet<QString> _dismissed;
    bool _checkQueued = false;
};
