#pragma once

#include "models/epg_entry.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AccountSession;
class CatalogueProvider;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// What the TV-guide card beside a live channel shows: the programme on now with its progress
// and the next `count` ones, from the current account's short guide. While shown, a minute
// timer redraws it and every tenth minute fetches the guide again; another channel fetches at
// once. Only the answer of the latest request is shown.
class EpgCardController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AccountSession* session READ session WRITE setSession NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString streamId READ streamId WRITE setStreamId NOTIFY streamIdChanged FINAL)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged FINAL)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged FINAL)
    // {title, start, stop, progress}, or null when nothing is on now.
    Q_PROPERTY(QVariant now READ now NOTIFY nowChanged FINAL)
    // [{start, title}] of the coming programmes.
    Q_PROPERTY(QVariantList next READ next NOTIFY nextChanged FINAL)

public:
    static constexpr std::chrono::milliseconds kTickInterval = std::chrono::minutes(1);
    static constexpr int kReloadMinutes = 10;

    explicit EpgCardController(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    QString streamId() const { return _streamId; }
    void setStreamId(const QString& streamId);
    int count() const { return _count; }
    void setCount(int count);
    bool shown() const { return _shown; }
    void setShown(bool shown);

    bool loading() const { return _loading; }
    bool empty() const { return _empty; }
    QVariant now() const { return _now ? QVariant(*_now) : QVariant::fromValue(nullptr); }
    QVariantList next() const { return _next; }

    // Tests run the minute timer faster and fix the clock.
    void setTickInterval(std::chrono::milliseconds interval);
    void setClock(std::function<QDateTime()> clock);
    // Minutes counted since the card was shown; the timer runs only while it is.
    int minutes() const { return _minutes; }
    bool ticking() const { return _timer.isActive(); }

    // One minute on: a reload on every tenth, a redraw on each.
    void tick();

    // Hour and minute, two digits each: 07:05.
    static QString clockText(const QDateTime& time);

    // QML sets the properties one by one: the guide is asked once they are all in.
    void classBegin() override { _building = true; }
    void componentComplete() override;

signals:
    void sessionChanged();
    void streamIdChanged();
    void countChanged();
    void shownChanged();
    void loadingChanged();
    void emptyChanged();
    void nowChanged();
    void nextChanged();

private:
    void _load(bool keepRows);
    void _present();
    void _setLoading(bool loading);
    void _followAccount();

    QPointer<AccountSession> _session;
    std::weak_ptr<CatalogueProvider> _api; // the client the shown guide came from
    QString _streamId;
    int _count = 1;
    bool _shown = false;
    bool _building = false;
    std::function<QDateTime()> _clock;
    QTimer _timer;
    int _minutes = 0;
    // Each load takes the next number; an answer carrying an older one is dropped.
    int _request = 0;
    QList<EpgEntry> _entries;
    bool _loading = false;
    // An answer (or the lack of a channel or client) for this channel is in: "empty" may show.
    bool _answered = false;
    bool _empty = false;
    std::optional<QVariantMap> _now;
    QVariantList _next;
};
