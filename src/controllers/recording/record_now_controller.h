#pragma once

#include "l10n/translator.h"
#include "services/accounts/account_session.h"
#include "services/recording/recordings.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// The player's record button on a live channel: starts and stops writing the channel being
// watched and shows the elapsed time. Says when the connections go past the subscription's cap:
// before a recording starts, as the player opens or zaps with another channel recording, and
// when a scheduled recording begins while the player is open. The player being open counts as
// a connection while this exists.
class RecordNowController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(
        Recordings* recordings READ recordings WRITE setRecordings NOTIFY servicesChanged FINAL)
    Q_PROPERTY(AccountSession* session READ session WRITE setSession NOTIFY servicesChanged FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY translatorChanged FINAL)
    // The play item shown (its map form: title, url, …) and whether it is a live channel.
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool available READ available NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool recording READ recording NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString label READ label NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString elapsed READ elapsed NOTIFY elapsedChanged FINAL)
    // The connection warning waiting for an answer; empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged FINAL)
    // The warning is about starting a recording (confirm starts it), not about watching.
    Q_PROPERTY(bool asksToStart READ asksToStart NOTIFY noticeChanged FINAL)
    // Why the last recording of this channel stopped on its own; empty otherwise.
    Q_PROPERTY(QString failure READ failure NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString lang READ lang NOTIFY stateChanged FINAL)

public:
    explicit RecordNowController(QObject* parent = nullptr);
    ~RecordNowController() override;

    Recordings* recordings() const { return _recordings; }
    void setRecordings(Recordings* recordings);
    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator);
    QVariantMap item() const { return _item; }
    void setItem(const QVariantMap& item);
    bool live() const { return _live; }
    void setLive(bool live);
    QString lang() const { return _lang; }
    void setLang(const QString& lang);

    bool available() const;
    bool recording() const;
    QString label() const;
    QString elapsed() const;
    QString notice() const { return _notice; }
    bool asksToStart() const { return _asksToStart; }
    QString failure() const;

    // Stops a running recording; otherwise starts one, or asks first when past the cap.
    Q_INVOKABLE void toggle();
    // Starts the recording the warning was about.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void stop();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void servicesChanged();
    void translatorChanged();
    void itemChanged();
    void stateChanged();
    void elapsedChanged();
    void noticeChanged();

private:
    void _start();
    void _warnIfWatchingPastTheCap();
    void _setNotice(const QString& text, bool asksToStart);
    void _watch(bool watching);
    QString _url() const;
    bool _streaming() const;
    int _limit() const;

    QPointer<Recordings> _recordings;
    QPointer<AccountSession> _session;
    QPointer<Translator> _translator;
    QVariantMap _item;
    bool _live = false;
    QString _lang = QStringLiteral("ar");
    QString _id; // the recording this button started or found
    QString _notice;
    bool _asksToStart = false;
    bool _complete = false;
    bool _watching = false;
    QTimer _tick;
};
