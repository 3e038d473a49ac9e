#pragma once

#include "controllers/live/programme_list_model.h"
#include "models/guide_programme.h"
#include "services/catchup/catchup_channel.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AccountSession;
class Translator;
class XtreamGuide;
Q_MOC_INCLUDE("services/accounts/account_session.h")
Q_MOC_INCLUDE("services/guide/xtream_guide.h")
Q_MOC_INCLUDE("l10n/translator.h")

// A live channel's programmes one day at a time, from the account's full guide (an Xtream
// account's XtreamGuide, a playlist's own guide), back as far as the channel's archive goes and
// a week ahead, and what selecting one does: play the channel, play a past programme from the
// archive, or show a coming one's details.
class ProgrammeListController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AccountSession* session READ session WRITE setSession NOTIFY servicesChanged FINAL)
    Q_PROPERTY(XtreamGuide* guide READ guide WRITE setGuide NOTIFY servicesChanged FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY servicesChanged FINAL)
    Q_PROPERTY(QString streamId READ streamId WRITE setStreamId NOTIFY channelChanged FINAL)
    // The channel's live play item (its map form), which a catch-up item is made from.
    Q_PROPERTY(QVariantMap channelItem MEMBER _channelItem NOTIFY channelItemChanged FINAL)
    Q_PROPERTY(QString channelName READ channelName NOTIFY channelChanged FINAL)
    Q_PROPERTY(ProgrammeListModel* programmes READ programmes CONSTANT FINAL)
    // Days from today: below zero in the archive, above it ahead.
    Q_PROPERTY(int day READ day NOTIFY dayChanged FINAL)
    Q_PROPERTY(int earliestDay READ earliestDay NOTIFY channelChanged FINAL)
    Q_PROPERTY(int latestDay READ latestDay CONSTANT FINAL)
    Q_PROPERTY(QString dayText READ dayText NOTIFY dayChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)

public:
    static constexpr int kDaysAhead = 6;
    // The programmes overlapping [from, to), seconds since 1970.
    using Source = std::function<QFuture<QList<GuideProgramme>>(qint64 from, qint64 to)>;

    explicit ProgrammeListController(QObject* parent = nullptr);
    ~ProgrammeListController() override;

    AccountSession* session() const;
    void setSession(AccountSession* session);
    XtreamGuide* guide() const;
    void setGuide(XtreamGuide* guide);
    Translator* translator() const;
    void setTranslator(Translator* translator);
    QString streamId() const { return _streamId; }
    void setStreamId(const QString& streamId);
    QString channelName() const { return _channelName; }
    ProgrammeListModel* programmes() { return &_model; }
    int day() const { return _day; }
    int earliestDay() const;
    int latestDay() const { return kDaysAhead; }
    QString dayText() const;
    bool loading() const { return _loading; }

    // Tests fix the clock (seconds since 1970) and give the channel's guide and archive in
    // place of the session's.
    void setClock(std::function<qint64()> clock);
    void setChannel(const QString& name, Source source, std::optional<CatchupChannel> archive);

    Q_INVOKABLE void showDay(int day);
    Q_INVOKABLE void earlier() { showDay(_day - 1); }
    Q_INVOKABLE void later() { showDay(_day + 1); }
    // {action: "play"} on the one on now; {action: "catchup", item} on a past one the archive
    // holds (item: the catch-up play item); {action: "details", title, description, startText,
    // stopText, channel} on any other; {action: "none"} off the list.
    Q_INVOKABLE QVariantMap activate(int row) const;
    // The clock's minute: marks move on, and a new day starts at its midnight.
    Q_INVOKABLE void tick();

    void classBegin() override { _building = true; }
    void componentComplete() override;

signals:
    void servicesChanged();
    void channelChanged();
    void channelItemChanged();
    void dayChanged();
    void loadingChanged();

private:
    qint64 _now() const;
    void _resolve();
    void _resolveXtream();
    void _resolvePlaylist();
    void _load();
    void _setLoading(bool loading);

    QPointer<AccountSession> _session;
    QPointer<XtreamGuide> _guide;
    QPointer<Translator> _translator;
    QString _streamId;
    QString _channelName;
    QVariantMap _channelItem;
    ProgrammeListModel _model;
    Source _source;
    std::optional<CatchupChannel> _archive;
    std::function<qint64()> _clock;
    QTimer _minute;
    int _day = 0;
    bool _building = false;
    bool _loading = false;
    // Each resolution and each load takes the next number; older answers are dropped.
    int _resolveRequest = 0;
    int _loadRequest = 0;
};
