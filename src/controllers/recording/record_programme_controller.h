#pragma once

#include "l10n/translator.h"
#include "services/accounts/account_session.h"
#include "services/recording/recordings.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

// The record button of one programme of a guide: schedules it (or, once it has begun, records
// it from now to its end), calls a scheduled one off, stops a running one. A programme that is
// over has no button. Says before scheduling when the recordings at that time would take the
// connections past the subscription's cap.
class RecordProgrammeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        Recordings* recordings READ recordings WRITE setRecordings NOTIFY servicesChanged FINAL)
    Q_PROPERTY(AccountSession* session READ session WRITE setSession NOTIFY servicesChanged FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY translatorChanged FINAL)
    // The channel: its guide id, its name and its stream address.
    Q_PROPERTY(QString channelId MEMBER _channelId NOTIFY programmeChanged FINAL)
    Q_PROPERTY(QString channelName MEMBER _channelName NOTIFY programmeChanged FINAL)
    Q_PROPERTY(QString url MEMBER _url NOTIFY programmeChanged FINAL)
    // The programme.
    Q_PROPERTY(QString title MEMBER _title NOTIFY programmeChanged FINAL)
    Q_PROPERTY(QDateTime start MEMBER _start NOTIFY programmeChanged FINAL)
    Q_PROPERTY(QDateTime end MEMBER _end NOTIFY programmeChanged FINAL)

    // Not over yet, with everything needed to record it.
    Q_PROPERTY(bool available READ available NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool scheduled READ scheduled NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool recording READ recording NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString label READ label NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString icon READ icon NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged FINAL)

public:
    explicit RecordProgrammeController(QObject* parent = nullptr);

    Recordings* recordings() const { return _recordings; }
    void setRecordings(Recordings* recordings);
    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator);
    QString lang() const { return _lang; }
    void setLang(const QString& lang);

    bool available() const;
    bool scheduled() const;
    bool recording() const;
    QString label() const;
    QString icon() const;
    QString notice() const { return _notice; }

    // Schedules, calls off or stops; past the cap it asks first (confirm goes on).
    Q_INVOKABLE void activate();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void dismiss();

signals:
    void servicesChanged();
    void translatorChanged();
    void programmeChanged();
    void stateChanged();
    void noticeChanged();

private:
    std::optional<Recording> _mine() const;
    QString _account() const;
    void _schedule();
    void _setNotice(const QString& text);

    QPointer<Recordings> _recordings;
    QPointer<AccountSession> _session;
    QPointer<Translator> _translator;
    QString _lang = QStringLiteral("ar");
    QString _channelId;
    QString _channelName;
    QString _url;
    QString _title;
    QDateTime _start;
    QDateTime _end;
    QString _notice;
};
