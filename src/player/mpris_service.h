#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class OverlayController;

// The open player as an MPRIS media player on the session bus, so the desktop's media
// controls and keys drive it. Registered while a player screen is open; without a session
// bus (or with the name taken twice over) it simply is not there.
class MprisService : public QObject {
    Q_OBJECT

public:
    static inline const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString kName = QStringLiteral("org.mpris.MediaPlayer2.ombrix");

    explicit MprisService(OverlayController* overlay, QObject* parent = nullptr);
    ~MprisService() override;

    // Answers whether the service is now on the bus.
    bool registerOn(QDBusConnection bus);
    void unregister();
    bool registered() const { return !_name.isEmpty(); }
    // The bus name in use: kName, or kName with an instance suffix when another program
    // already has it.
    QString name() const { return _name; }

    OverlayController* overlay() const { return _overlay; }
    QString playbackStatus() const;
    QVariantMap metadata() const;
    // Stop ends playback: the screen closes.
    void requestStop() { emit stopRequested(); }

signals:
    void stopRequested();

private:
    void _announce(const QVariantMap& changed);
    void _onEngineChanged();
    void _onItemChanged();

    QPointer<OverlayController> _overlay;
    QDBusConnection _bus{QString()};
    QString _name;
    QString _lastStatus;
    qint64 _lastLength = 0;
};
