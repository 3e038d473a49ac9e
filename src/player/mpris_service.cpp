/*
 * Exports the open player on a D-Bus connection and tells listeners when its status or metadata
 * changes. Engine and item signals arrive from construction on, but nothing is sent until
 * registerOn has claimed a bus name; a non-empty name is what marks the service as registered. The
 * last announced status and length are kept so that repeated engine signals stay off the bus.
 */
#include "player/mpris_service.h"

#include "player/mpris_adaptors.h"
#include "player/overlay_controller.h"
#include "player/player_session.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMpris, "ombrix.mpris")

MprisService::MprisService(OverlayController* overlay, QObject* parent)
    : QObject(parent), _overlay(overlay) {
    // Adaptors are found as children of the exported object, which also owns them, so both must
    // exist before registerOn exports it.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    if (!_overlay)
        return;
    if (_overlay->engine())
        connect(_overlay->engine(), &PlaybackEngine::changed, this,
                &MprisService::_onEngineChanged);
    if (_overlay->session())
        connect(_overlay->session(), &PlayerSession::itemChanged, this,
                &MprisService::_onItemChanged);
}

MprisService::~MprisService() {
    unregister();
}

bool MprisService::registerOn(QDBusConnection bus) {
    if (registered())
        return true;
    if (!bus.isConnected()) {
        qCDebug(lcMpris) << "no session bus: no desktop media controls";
        return false;
    }
    // The object goes up before the name, so a client that sees the name appear already finds the
    // player behind it.
    if (!bus.registerObject(kPath, this, QDBusConnection::ExportAdaptors)) {
        qCDebug(lcMpris) << "the media player object is taken:" << bus.lastError().message();
        return false;
    }
    // A second program (or a second player) takes its own name, as MPRIS suggests.
    const QString instance =
        kName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    for (const QString& name : {kName, instance}) {
        if (bus.registerService(name)) {
            _bus = bus;
            _name = name;
            // Later engine changes are compared with this status, so only a real switch is
            // announced.
            _lastStatus = playbackStatus();
            return true;
        }
    }
    qCDebug(lcMpris) << "no media player name on the bus:" << bus.lastError().message();
    // Gives the path back, so that a later attempt can register it again.
    bus.unregisterObject(kPath);
    return false;
}

void MprisService::unregister() {
    if (!registered())
        return;
    _bus.unregisterService(_name);
    _bus.unregisterObject(kPath);
    _name.clear();
}

QString MprisService::playbackStatus() const {
    return _overlay && _overlay->playing() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisService::metadata() const {
    QVariantMap map;
    const PlayerSession* session = _overlay ? _overlay->session() : nullptr;
    if (!session || session->count() == 0)
        return map;
    // MPRIS wants an object path here, not a string: the item at index 2 becomes
    // /org/ombrix/item/2.
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(
                   QDBusObjectPath(QStringLiteral("/org/ombrix/item/%1").arg(session->index()))));
    map.insert(QStringLiteral("xesam:title"), session->current().title);
    if (!session->current().logo.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), session->current().logo);
    // MPRIS counts in microseconds, the engine in milliseconds: 90000 becomes 90000000. A length
    // of zero, as on a live stream, is left out.
    if (const PlaybackEngine* engine = _overlay->engine(); engine && engine->duration().count() > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(engine->duration().count() * 1000));
    return map;
}

void MprisService::_onEngineChanged() {
    if (!registered())
        return;
    QVariantMap changed;
    // The engine also signals every move of the position, so only differences are collected here.
    if (const QString status = playbackStatus(); status != _lastStatus) {
        _lastStatus = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    const qint64 length = _overlay->engine()->duration().count();
    if (length != _lastLength) {
        _lastLength = length;
        // The length has no property of its own in MPRIS, so a new one resends the whole map.
        changed.insert(QStringLiteral("Metadata"), metadata());
    }
    _announce(changed);
}

void MprisService::_onItemChanged() {
    if (registered())
        _announce({{QStringLiteral("Metadata"), metadata()}});
}

void MprisService::_announce(const QVariantMap& changed) {
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the new values and the names of properties to be read
    // again; that last list is empty because each change carries its value.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    _bus.send(signal);
}
