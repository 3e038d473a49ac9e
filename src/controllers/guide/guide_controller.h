#pragma once

#include "controllers/guide/guide_grid_model.h"
#include "controllers/guide/guide_navigator.h"
#include "models/category.h"
#include "models/live_stream.h"
#include "services/guide/guide_channel_match.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

class AccountSession;
class LockedCategories;
class GuideSource;
class Reminders;
class GuideStore;
class Settings;
class XtreamGuide;
Q_MOC_INCLUDE("services/accounts/account_session.h")
Q_MOC_INCLUDE("services/guide/xtream_guide.h")
Q_MOC_INCLUDE("services/reminders/reminders.h")
Q_MOC_INCLUDE("services/settings/settings.h")
Q_MOC_INCLUDE("services/parental/locked_categories.h")

// The full guide screen of the current account, Xtream or M3U (a GuideSource of its kind): the
// live section's visible categories (the viewer's order, hidden ones left out), the chosen
// one's channels as grid rows over the account's guide store, the focus, what selecting a
// programme does, and the reminders of coming ones.
class GuideController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountSession* session READ session WRITE setSession NOTIFY servicesChanged FINAL)
    Q_PROPERTY(XtreamGuide* guide READ guide WRITE setGuide NOTIFY servicesChanged FINAL)
    Q_PROPERTY(Settings* settings READ settings WRITE setSettings NOTIFY servicesChanged FINAL)
    // Locked categories are left out of the guide.
    Q_PROPERTY(LockedCategories* locked READ locked WRITE setLocked NOTIFY servicesChanged FINAL)
    Q_PROPERTY(Reminders* reminders READ reminders WRITE setReminders NOTIFY servicesChanged FINAL)
    Q_PROPERTY(GuideGridModel* grid READ grid CONSTANT FINAL)
    Q_PROPERTY(GuideNavigator* navigator READ navigator CONSTANT FINAL)
    // [{id, name}] of the visible live categories.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged FINAL)
    Q_PROPERTY(QString categoryId READ categoryId NOTIFY categoryChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)

public:
    static constexpr int kWindowMinutes = 180;

    explicit GuideController(QObject* parent = nullptr);
    ~GuideController() override;

    AccountSession* session() const;
    void setSession(AccountSession* session);
    XtreamGuide* guide() const;
    void setGuide(XtreamGuide* guide);
    Settings* settings() const;
    void setSettings(Settings* settings);
    LockedCategories* locked() const;
    void setLocked(LockedCategories* locked);
    Reminders* reminders() const;
    void setReminders(Reminders* reminders);
    GuideGridModel* grid() { return &_grid; }
    GuideNavigator* navigator() { return &_navigator; }
    QVariantList categories() const;
    QString categoryId() const { return _categoryId; }
    bool loading() const { return _loading; }

    // Tests fix the clock (seconds since 1970).
    void setClock(std::function<qint64()> clock);

    Q_INVOKABLE void selectCategory(const QString& id);
    // What selecting the focused programme does: {action: "play", items, index} on the one on
    // now (the grid's channels to zap through), {action: "catchup", items, index} on a past
    // one the archive holds (the same list, that row a catch-up item), {action: "details",
    // title, start, stop, description, channel, streamId, future, reminded} on any other,
    // {action: "none"} on an empty place.
    Q_INVOKABLE QVariantMap activate() const;
    // Sets or cancels the reminder of a coming programme as activate() described it; whether
    // one is set afterwards.
    Q_INVOKABLE bool toggleReminder(const QVariantMap& programme);
    // The clock's minute: the now line and the flags move on.
    Q_INVOKABLE void tick();

    // The account's source; tests give their own.
    void setSource(std::shared_ptr<GuideSource> source);

signals:
    void servicesChanged();
    void categoriesChanged();
    void categoryChanged();
    void loadingChanged();

private:
    void _follow();
    void _load();
    void _showCategory();
    void _matchGuide();
    void _setLoading(bool loading);
    qint64 _now() const;

    QPointer<AccountSession> _session;
    QPointer<XtreamGuide> _guide;
    QPointer<Settings> _settings;
    QPointer<LockedCategories> _locked;
    QPointer<Reminders> _reminders;
    GuideGridModel _grid;
    GuideNavigator _navigator;
    std::function<qint64()> _clock;
    QTimer _minute;
    int _request = 0;      // of the catalogue
    int _matchRequest = 0; // of the guide's channels
    std::shared_ptr<GuideSource> _source;
    bool _ownSource = false; // given by setSource: the session's clients do not replace it
    QPointer<GuideStore> _store;
    QList<Category> _categories;
    QList<LiveStream> _channels; // the whole catalogue
    QList<LiveStream> _shown;    // the chosen category's
    QString _categoryId;
    std::optional<GuideChannelMatch> _match; // of the store's current guide
    bool _loading = false;
};
