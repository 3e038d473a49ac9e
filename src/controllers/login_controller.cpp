/*
 * Turns the login form's state into one sign-in call and one navigation signal. Setters store the
 * fields and announce changes; submit() checks them, _signIn() picks the playlist, server or
 * host-code route, and success ends in _goHome(). Beside that, start() settles the default form
 * and, for a first run with a panel, starts a timer that asks whether an account has been
 * assigned. Both paths share _left, set before a navigation signal goes out, so whichever finishes
 * second doesn't navigate again.
 */
#include "controllers/login_controller.h"

#include "services/links/external_link_gate.h"

#include "controllers/screens_log.h"
#include "models/account.h"
#include "services/accounts/account_session.h"
#include "services/panel/device_identity.h"
#include "services/xtream/xtream_exception.h"

#include <QDateTime>
#include <QFuture>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace {
const QString kServer = QStringLiteral("server");
const QString kUsername = QStringLiteral("username");
const QString kPassword = QStringLiteral("password");
const QString kPlaylist = QStringLiteral("playlist");
} // namespace

LoginController::LoginController(QObject* parent)
    : QObject(parent), _platform(DeviceIdentity::platformName()) {
    // Only the period is set here, 10 seconds; the timer stays idle until start().
    _checkTimer.setInterval(10'000);
    connect(&_checkTimer, &QTimer::timeout, this, &LoginController::_checkAssigned);
}

LoginController::~LoginController() = default;

void LoginController::setSession(AccountSession* session) {
    if (_session == session)
        return;
    // Drops every connection from the old session to this object, so its account changes no longer
    // refresh the form.
    if (_session)
        disconnect(_session, nullptr, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::accountsChanged, this, &LoginController::formChanged);
    emit sessionChanged();
    emit formChanged();
    emit panelChanged();
}

void LoginController::setPanelSync(PanelSync* panelSync) {
    if (panelSync == _panelSync)
        return;
    if (_panelSync)
        disconnect(_panelSync, nullptr, this, nullptr);
    _panelSync = panelSync;
    if (_panelSync) {
        // Both signals are needed: manualHost notifies through panelChanged, while serverSignIn
        // and pairShown, which depend on the same panel state, notify through formChanged.
        const auto follow = [this] {
            emit panelChanged();
            emit formChanged();
        };
        connect(_panelSync, &PanelSync::configChanged, this, follow);
        connect(_panelSync, &PanelSync::manualHostChanged, this, follow);
        connect(_panelSync, &PanelSync::pairOfferedChanged, this, follow);
    }
    // Before start() the default form follows the panel; afterwards a panel set late can't switch
    // the form under the viewer.
    if (!_started)
        _codeMode = _panelSync && _panelSync->panelConfigured();
    emit panelSyncChanged();
    emit formChanged();
    emit panelChanged();
}

void LoginController::setAdding(bool adding) {
    if (_adding == adding)
        return;
    _adding = adding;
    emit addingChanged();
}

void LoginController::setServerMode(bool on) {
    if (_serverMode == on)
        return;
    _serverMode = on;
    emit formChanged();
}

bool LoginController::manualHost() const {
    return _panelSync && _panelSync->manualHost();
}

bool LoginController::pairShown() const {
    // Needs the host-code form, a panel that offers pairing and one of two TV platforms. Turning
    // serverMode on hides pairing even when manualHost() is false and the sign-in would still go
    // through the host code.
    return _codeMode && _panelSync && _panelSync->pairOffered() && !_serverMode &&
           (_platform == QLatin1String("androidtv") || _platform == QLatin1String("firetv"));
}

void LoginController::setPlatform(const QString& platform) {
    if (_platform == platform)
        return;
    _platform = platform;
    emit formChanged();
}

void LoginController::setCheckInterval(int milliseconds) {
    if (_checkTimer.interval() == milliseconds)
        return;
    _checkTimer.setInterval(milliseconds);
    emit checkIntervalChanged();
}

// ---- the panel's texts ----------------------------------------------------------------------

QString LoginController::messageTitle() const {
    // Empty both without a message and for a message with no title; hasMessage() tells the two
    // apart.
    return _panelSync && _panelSync->loginMessage() ? _panelSync->loginMessage()->title : QString();
}

QString LoginController::messageText() const {
    return _panelSync && _panelSync->loginMessage() ? _panelSync->loginMessage()->text : QString();
}

bool LoginController::hasMessage() const {
    return _panelSync && _panelSync->loginMessage().has_value();
}

QString LoginController::welcomeTitle() const {
    return _panelSync && _panelSync->welcome() ? _panelSync->welcome()->title : QString();
}

QString LoginController::welcomeText() const {
    return _panelSync && _panelSync->welcome() ? _panelSync->welcome()->text : QString();
}

QString LoginController::welcomeImage() const {
    // Without a welcome this is empty, so the result is empty whatever the gate answers.
    const QString image =
        _panelSync && _panelSync->welcome() ? _panelSync->welcome()->image : QString();
    // A panel's address: only a web picture, never a local file.
    return ExternalLinkGate::allows(QUrl(image)) ? image : QString();
}

QString LoginController::mac() const {
    return _panelSync ? _panelSync->mac() : QString();
}

// ---- fields -----------------------------------------------------------------------------------

void LoginController::setName(const QString& text) {
    if (_name == text)
        return;
    _name = text;
    emit nameChanged();
}

void LoginController::setServer(const QString& text) {
    if (_server == text)
        return;
    _server = text;
    // Announced before parsing, which may call setServer() again with the shortened address; a
    // pasted link can therefore emit serverChanged twice.
    emit serverChanged();
    _parsePastedLink();
}

void LoginController::setUsername(const QString& text) {
    if (_username == text)
        return;
    _username = text;
    emit usernameChanged();
}

void LoginController::setPassword(const QString& text) {
    if (_password == text)
        return;
    _password = text;
    emit passwordChanged();
}

void LoginController::setCode(const QString& text) {
    if (_code == text)
        return;
    _code = text;
    emit codeChanged();
}

void LoginController::setPlaylistMode(bool on) {
    if (_playlistMode == on)
        return;
    _playlistMode = on;
    // The error and the marked fields belong to the form being left, so they must not show on the
    // other one.
    _setError(QString());
    if (!_missing.isEmpty()) {
        _missing.clear();
        emit missingChanged();
    }
    emit formChanged();
}

void LoginController::setPlaylistLink(const QString& text) {
    if (_playlistLink == text)
        return;
    _playlistLink = text;
    emit playlistLinkChanged();
}

void LoginController::setGuideLink(const QString& text) {
    if (_guideLink == text)
        return;
    _guideLink = text;
    emit guideLinkChanged();
}

void LoginController::_parsePastedLink() {
    const QString text = _server.trimmed();
    // Lets ordinary typing through untouched: only text carrying a username parameter is treated
    // as a pasted playlist link.
    if (!text.contains(QLatin1String("username=")))
        return;
    const QUrl url(text);
    if (!url.isValid())
        return;
    const QUrlQuery query(url);
    // A parameter absent from the link leaves the field as typed. Full decoding matters for
    // escapes: "username=ann&password=p%40ss" fills in "ann" and "p@ss".
    if (query.hasQueryItem(kUsername))
        setUsername(query.queryItemValue(kUsername, QUrl::FullyDecoded));
    if (query.hasQueryItem(kPassword))
        setPassword(query.queryItemValue(kPassword, QUrl::FullyDecoded));
    // Comes last and uses the local copy of the text. This re-enters setServer(), which returns at
    // once if normalizing changed nothing, so the recursion ends there.
    setServer(Account::normalizeServer(text));
}

QString LoginController::codeKeyFor(const QString& key, bool apple) {
    if (apple)
        return key;
    // Sign-in failure codes pass through here as well. "resellerCode" becomes "resellerCodeC", and
    // a key starting with lower-case "code" gets the same suffix; other keys stay as they are.
    if (key == QLatin1String("resellerCode") || key.startsWith(QLatin1String("code")))
        return key + QLatin1Char('C');
    return key;
}

// ---- start and the assignment check -----------------------------------------------------------

void LoginController::start() {
    if (_started)
        return;
    _started = true;
    // Read again because the panel may have been configured since setPanelSync(); from here on the
    // value no longer changes.
    _codeMode = _panelSync && _panelSync->panelConfigured();
    emit formChanged();
    if (!_codeMode || !_panelSync)
        return;
    _panelSync->loadPanelInfo();
    // When adding, accounts may already exist, and the check would then send the viewer to the
    // playlists instead of leaving the form open.
    if (_adding)
        return;
    // Asked once by hand, since the timer first fires a whole interval after it starts.
    _checkAssigned();
    _checkTimer.start();
    emit checkingChanged();
}

void LoginController::_stopChecking() {
    if (!_checkTimer.isActive())
        return;
    // checking() reads the timer itself, so the signal has to follow the stop.
    _checkTimer.stop();
    emit checkingChanged();
}

void LoginController::_leave() {
    // Nothing sets this back to false: from now on submit() and the assignment check return
    // without doing anything.
    _left = true;
    _stopChecking();
}

void LoginController::_checkAssigned() {
    // Skips a tick during a sign-in. A check already under way when submit() starts still lands,
    // and the first to succeed navigates.
    if (_busy || _left || _asking || !_panelSync)
        return;
    _asking = true;
    whenFinished(this, _panelSync->applyAssigned().future(), [this](QFuture<bool> assigned) {
        // Cleared before anything can fail, so that the next tick may ask again after an error.
        _asking = false;
        bool signedIn = false;
        try {
            assigned.waitForFinished(); // rethrows the check's failure
            // A cancelled check finishes without a result, so the count is tested before the value
            // is read.
            signedIn = assigned.resultCount() > 0 && assigned.result();
        } catch (...) {
            // Logged quietly and not shown to the viewer: the timer keeps running and repeats the
            // question.
            qCDebug(lcScreens) << "assignment check failed";
            return;
        }
        if (_left)
            return;
        if (signedIn) {
            _goHome();
        } else if (_session && _session->accountCount() > 0) {
            // Nothing was newly assigned, but the session holds accounts, for instance two, so the
            // viewer chooses among them. Leaving comes before the signal because its receiver may
            // tear the screen down.
            _leave();
            emit goPlaylists();
        }
    });
}

void LoginController::_goHome() {
    if (_left)
        return;
    _leave();
    emit goHome();
}

// ---- sign-in ------------------------------------------------------------------------------------

QStringList LoginController::_blankRequired() const {
    // Collects every blank field, not just the first, so the screen can mark them together. With
    // server sign-in and only the username filled in, the result is "server" and "password". The
    // host code and the guide link are optional and never reported.
    QStringList blank;
    if (_playlistMode) {
        if (_playlistLink.trimmed().isEmpty())
            blank << kPlaylist;
        return blank;
    }
    if (serverSignIn() && _server.trimmed().isEmpty())
        blank << kServer;
    if (_username.trimmed().isEmpty())
        blank << kUsername;
    if (_password.trimmed().isEmpty())
        blank << kPassword;
    return blank;
}

void LoginController::_setBusy(bool busy) {
    if (_busy == busy)
        return;
    _busy = busy;
    emit busyChanged();
}

void LoginController::_setError(const QString& key) {
    if (_error == key)
        return;
    _error = key;
    emit errorChanged();
}

void LoginController::submit() {
    // A session is required on every route, even the host-code one; that route needs a panel too.
    // _signIn() relies on this and doesn't test the pointers again.
    if (_busy || _left || !_session || (!_playlistMode && !serverSignIn() && !_panelSync))
        return;
    const QStringList blank = _blankRequired();
    // Updated even when nothing is blank, which clears the marks of an earlier attempt. If
    // something is blank, the previous error stays, as it is cleared only further down.
    if (_missing != blank) {
        _missing = blank;
        emit missingChanged();
    }
    if (!blank.isEmpty())
        return;
    _setBusy(true);
    _setError(QString());

    whenFinished(this, _signIn(), [this](QFuture<void> done) {
        try {
            done.waitForFinished(); // rethrows the sign-in's failure
            // Cancellation alone doesn't make waitForFinished() throw; without this line a
            // cancelled sign-in would go on to _goHome().
            if (done.isCanceled())
                throw AsyncCanceled();
        } catch (const XtreamException& failure) {
            // Set before busy ends, so the message is already in place when the form becomes
            // usable again.
            _setError(codeKey(failure.code()));
            _setBusy(false);
            return;
        } catch (...) {
            // Not a sign-in failure the viewer can act on: leave the busy state and log it.
            _setBusy(false);
            qCWarning(lcScreens) << "sign-in failed unexpectedly";
            return;
        }
        // A receiver of goHome may delete this controller; the guarded pointer then turns null and
        // the members aren't touched.
        const QPointer<LoginController> alive(this);
        _goHome();
        if (alive)
            _setBusy(false);
    });
}

QFuture<void> LoginController::_signIn() {
    // The millisecond clock serves as the account id for the playlist and server routes; _busy
    // keeps two submits from overlapping.
    const QString id = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString name = _name.trimmed();
    if (_playlistMode) {
        const QString link = _playlistLink.trimmed();
        // The name falls back from the typed one to the link's host, then to the file name. A
        // local path such as "/media/list.m3u" has no host, so it is named "list.m3u".
        const QString host = QUrl(link).host();
        const QString fileName = QUrl::fromUserInput(link).fileName();
        return _session->login(Account({.id = id,
                                        .name = !name.isEmpty()   ? name
                                                : !host.isEmpty() ? host
                                                                  : fileName,
                                        .kind = Account::kM3u,
                                        .playlist = link,
                                        .guide = _guideLink.trimmed()}));
    }
    if (serverSignIn()) {
        const QString username = _username.trimmed();
        return _session->login(Account({.id = id,
                                        .name = name.isEmpty() ? username : name,
                                        .server = _server,
                                        .username = username,
                                        .password = _password.trimmed()}));
    }
    // Reached in the host-code form unless serverMode and manualHost() are both on. The code may
    // be empty here, and the typed name is passed without a fallback.
    return _panelSync->loginWithCode(_username.trimmed(), _password.trimmed(), _code.trimmed(),
                                     name);
}

void LoginController::submitFromPhone(const QString& username, const QString& password,
                                      const QString& code) {
    // Ignored during a sign-in, so the fields in use aren't overwritten. An empty password does
    // get through and is then marked by submit().
    if (_busy || username.isEmpty())
        return;
    // Both modes are reset before submit(), which chooses its route from them; in the host-code
    // form the details then go to loginWithCode().
    setServerMode(false);
    setPlaylistMode(false);
    setUsername(username);
    setPassword(password);
    setCode(code);
    submit();
}
