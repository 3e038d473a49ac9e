#pragma once

#include "services/panel/panel_sync.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

class AccountSession;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// The decisions of the login screen: which form is shown, the fields and their check, the
// sign-in by server address or by host code, the texts of its failures, pasted playlist links,
// and — in the first-run form with a panel — the periodic check for a playlist the provider
// assigned. It tells the screen where to go (`goHome`, `goPlaylists`); the screen navigates.
class LoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    Q_PROPERTY(PanelSync* panelSync READ panelSync WRITE setPanelSync NOTIFY panelSyncChanged FINAL)
    // Opened to add another account (not the first-run form).
    Q_PROPERTY(bool adding READ adding WRITE setAdding NOTIFY addingChanged FINAL)
    // A panel is configured: the host-code form is the default. Fixed once started.
    Q_PROPERTY(bool codeMode READ codeMode NOTIFY formChanged FINAL)
    Q_PROPERTY(bool serverMode READ serverMode WRITE setServerMode NOTIFY formChanged FINAL)
    Q_PROPERTY(bool manualHost READ manualHost NOTIFY panelChanged FINAL)
    // Whether a sign-in now goes to a server address (else through the host code).
    Q_PROPERTY(bool serverSignIn READ serverSignIn NOTIFY formChanged FINAL)
    Q_PROPERTY(bool pairShown READ pairShown NOTIFY formChanged FINAL)
    Q_PROPERTY(bool apple READ apple CONSTANT FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    // The translation key of the message under the form; empty for none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY serverChanged FINAL)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged FINAL)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged FINAL)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged FINAL)
    // The M3U form in place of the Xtream one: a playlist link and an optional guide link.
    Q_PROPERTY(bool playlistMode READ playlistMode WRITE setPlaylistMode NOTIFY formChanged FINAL)
    Q_PROPERTY(QString playlistLink READ playlistLink WRITE setPlaylistLink NOTIFY
                   playlistLinkChanged FINAL)
    Q_PROPERTY(QString guideLink READ guideLink WRITE setGuideLink NOTIFY guideLinkChanged FINAL)
    // The required fields ("server", "username", "password", "playlist") left blank at the last
    // submit.
    Q_PROPERTY(QStringList missing READ missing NOTIFY missingChanged FINAL)
    // The device's platform name; tests pretend to be a TV.
    Q_PROPERTY(QString platform READ platform WRITE setPlatform NOTIFY formChanged FINAL)
    // The period of the assignment check, in milliseconds.
    Q_PROPERTY(int checkInterval READ checkInterval WRITE setCheckInterval NOTIFY
                   checkIntervalChanged FINAL)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged FINAL)
    // The panel's texts for this screen.
    Q_PROPERTY(QString messageTitle READ messageTitle NOTIFY panelChanged FINAL)
    Q_PROPERTY(QString messageText READ messageText NOTIFY panelChanged FINAL)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY panelChanged FINAL)
    Q_PROPERTY(QString welcomeTitle READ welcomeTitle NOTIFY panelChanged FINAL)
    Q_PROPERTY(QString welcomeText READ welcomeText NOTIFY panelChanged FINAL)
    Q_PROPERTY(QString welcomeImage READ welcomeImage NOTIFY panelChanged FINAL)
    Q_PROPERTY(QString mac READ mac NOTIFY panelChanged FINAL)
    // The program version as shown ("v" + version).
    Q_PROPERTY(QString version READ version CONSTANT FINAL)

public:
    explicit LoginController(QObject* parent = nullptr);
    ~LoginController() override;

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    PanelSync* panelSync() const { return _panelSync; }
    void setPanelSync(PanelSync* panelSync);
    bool adding() const { return _adding; }
    void setAdding(bool adding);
    bool codeMode() const { return _codeMode; }
    bool serverMode() const { return _serverMode; }
    void setServerMode(bool on);
    bool manualHost() const;
    bool serverSignIn() const { return !_codeMode || (_serverMode && manualHost()); }
    bool pairShown() const;
    bool apple() const { return false; }
    bool busy() const { return _busy; }
    QString error() const { return _error; }
    QString name() const { return _name; }
    void setName(const QString& text);
    QString server() const { return _server; }
    void setServer(const QString& text);
    QString username() const { return _username; }
    void setUsername(const QString& text);
    QString password() const { return _password; }
    void setPassword(const QString& text);
    QString code() const { return _code; }
    void setCode(const QString& text);
    bool playlistMode() const { return _playlistMode; }
    void setPlaylistMode(bool on);
    QString playlistLink() const { return _playlistLink; }
    void setPlaylistLink(const QString& text);
    QString guideLink() const { return _guideLink; }
    void setGuideLink(const QString& text);
    QStringList missing() const { return _missing; }
    QString platform() const { return _platform; }
    void setPlatform(const QString& platform);
    int checkInterval() const { return _checkTimer.interval(); }
    void setCheckInterval(int milliseconds);
    bool checking() const { return _checkTimer.isActive(); }
    QString messageTitle() const;
    QString messageText() const;
    bool hasMessage() const;
    QString welcomeTitle() const;
    QString welcomeText() const;
    QString welcomeImage() const;
    QString mac() const;
    static QString version() { return QStringLiteral("v" OMBRIX_VERSION); }

    // The screen's creation: fixes the form, asks the panel for its texts and, in the first-run
    // form with a panel, starts the assignment check.
    Q_INVOKABLE void start();
    // Signs in with the form's details.
    Q_INVOKABLE void submit();
    // Signs in with the details the phone sent.
    Q_INVOKABLE void submitFromPhone(const QString& username, const QString& password,
                                     const QString& code);
    // The key of a code-related text on this system (codeKeyFor).
    Q_INVOKABLE QString codeKey(const QString& key) const { return codeKeyFor(key, apple()); }
    // The key of a code-related text: the "code" wording (key + "C") except on Apple systems.
    static QString codeKeyFor(const QString& key, bool apple);

signals:
    void sessionChanged();
    void panelSyncChanged();
    void addingChanged();
    void formChanged();
    void panelChanged();
    void busyChanged();
    void errorChanged();
    void nameChanged();
    void serverChanged();
    void usernameChanged();
    void passwordChanged();
    void codeChanged();
    void playlistLinkChanged();
    void guideLinkChanged();
    void missingChanged();
    void checkIntervalChanged();
    void checkingChanged();
    // Replace the whole route stack with the home screen, or with the playlists screen.
    void goHome();
    void goPlaylists();

private:
    void _checkAssigned();
    QFuture<void> _signIn();
    void _goHome();
    void _parsePastedLink();
    void _setBusy(bool busy);
    void _setError(const QString& key);
    void _stopChecking();
    void _leave();
    QStringList _blankRequired() const;

    AccountSession* _session = nullptr;
    QPointer<PanelSync> _panelSync;
    bool _adding = false;
    bool _started = false;
    // The screen is on its way out: later answers must not navigate again.
    bool _left = false;
    // One assignment check at a time: a second one could see the first one's account half
    // signed in and send the viewer to the playlists instead of home.
    bool _asking = false;
    bool _codeMode = false;
    bool _serverMode = false;
    bool _busy = false;
    QString _error;
    QString _name;
    QString _server;
    QString _username;
    QString _password;
    QString _code;
    bool _playlistMode = false;
    QString _playlistLink;
    QString _guideLink;
    QStringList _missing;
    QString _platform;
    QTimer _checkTimer;
};
