#include "controllers/guide/guide_controller.h"

#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/catchup/xtream_catchup.h"
#include "services/guide/guide_store.h"
#include "services/guide/xtream_guide.h"
#include "services/parental/locked_categories.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_api.h"

#include <QDateTime>

GuideController::GuideController(QObject* parent) : QObject(parent) {
    _minute.setInterval(std::chrono::minutes(1));
    connect(&_minute, &QTimer::timeout, this, &GuideController::tick);
    _minute.start();
    _grid.setNow(_now());
    _grid.setWindow(GuideNavigator::windowFor(_now()), kWindowMinutes);
    _navigator.setModel(&_grid);
}

GuideController::~GuideController() = default;

AccountSession* GuideController::session() const {
    return _session;
}
XtreamGuide* GuideController::guide() const {
    return _guide;
}
Settings* GuideController::settings() const {
    return _settings;
}

void GuideController::setSession(AccountSession* session) {
    if (_session == session)
        return;
    if (_session)
        disconnect(_session, nullptr, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this, &GuideController::_load);
    emit servicesChanged();
    _load();
}

void GuideController::setGuide(XtreamGuide* guide) {
    if (_guide == guide)
        return;
    if (_guide)
        disconnect(_guide, nullptr, this, nullptr);
    _guide = guide;
    if (_guide)
        connect(_guide, &XtreamGuide::storeChanged, this, &GuideController::_matchGuide);
    emit servicesChanged();
    _matchGuide();
}

LockedCategories* GuideController::locked() const {
    return _locked;
}

void GuideController::setLocked(LockedCategories* locked) {
    if (!followLocks(this, _locked, locked, &GuideController::_load))
        return;
    emit servicesChanged();
    _load();
}

void GuideController::setSettings(Settings* settings) {
    if (_settings == settings)
        return;
    _settings = settings;
    emit servicesChanged();
}

void GuideController::setClock(std::function<qint64()> clock) {
    _clock = std::move(clock);
    tick();
    _navigator.goNow();
}

qint64 GuideController::_now() const {
    return _clock ? _clock() : QDateTime::currentSecsSinceEpoch();
}

void GuideController::tick() {
    _grid.setNow(_now());
}

QVariantList GuideController::categories() const {
    QVariantList out;
    for (const Category& c : _categories)
        out.append(QVariantMap{{"id", c.id}, {"name", c.name}});
    return out;
}

void GuideController::_setLoading(bool loading) {
    if (_loading == loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

void GuideController::_load() {
    const int request = ++_request;
    const auto api = _session ? _session->api() : nullptr;
    _api = api;
    _categories.clear();
    _channels.clear();
    emit categoriesChanged();
    _showCategory();
    if (!api) {
        _setLoading(false);
        return;
    }
    _setLoading(true);
    whenFinished(this, api->liveCategories(), [this, request](QFuture<QList<Category>> answer) {
        if (request != _request)
            return;
        QList<Category> categories;
        try {
            categories = answer.result();
        } catch (...) {
        }
        PersonalLibrary* library = _session ? _session->library() : nullptr;
        _categories =
            library ? library->filterCategories(QStringLiteral("live"), categories) : categories;
        _categories.removeIf([this](const Category& c) {
            return _locked && _locked->leavesOut(QStringLiteral("live"), c.id);
        });
        emit categoriesChanged();
        const auto api = _api.lock();
        if (!api)
            return;
        whenFinished(this, api->liveStreams(), [this, request](QFuture<QList<LiveStream>> all) {
            if (request != _request)
                return;
            try {
                _channels = all.result();
            } catch (...) {
            }
            _setLoading(false);
            if (!_categories.isEmpty())
                selectCategory(_categories.first().id);
        });
    });
}

void GuideController::selectCategory(const QString& id) {
    _categoryId = id;
    emit categoryChanged();
    _showCategory();
}

void GuideController::_showCategory() {
    _shown.clear();
    for (const LiveStream& channel : std::as_const(_channels))
        if (channel.categoryId == _categoryId)
            _shown.append(channel);
    QStringList guideIds;
    guideIds.reserve(_shown.size());
    for (const LiveStream& channel : std::as_const(_shown))
        guideIds.append(_match ? _match->channelFor(channel.id, channel.name) : QString());
    _grid.setChannels(_shown, guideIds);
    _navigator.focus(0, _navigator.time());
}

void GuideController::_matchGuide() {
    GuideStore* store = _guide ? _guide->store() : nullptr;
    _match.reset();
    if (!store) {
        _grid.setSource({});
        _showCategory();
        return;
    }
    QPointer<GuideStore> held(store);
    _grid.setSource([held](const QString& id, qint64 from, qint64 to) {
        return held ? held->programmes(id, from, to) : QFuture<QList<GuideProgramme>>();
    });
    connect(store, &GuideStore::replaced, this, &GuideController::_matchGuide,
            Qt::UniqueConnection);
    const int request = ++_matchRequest;
    whenFinished(this, store->channels(), [this, request](QFuture<QList<GuideChannel>> answer) {
        if (request != _matchRequest)
            return;
        _match.emplace(answer.resultCount() ? answer.result() : QList<GuideChannel>());
        _showCategory();
    });
}

QVariantMap GuideController::activate() const {
    const int row = _navigator.row();
    const auto cell = row < _grid.rowCount() ? _grid.cellAt(row, _navigator.time()) : std::nullopt;
    const auto api = _api.lock();
    if (!cell || !api)
        return {{"action", "none"}};
    const LiveStream& channel = _grid.channel(row);
    const GuideProgramme& p = cell->programme;
    if (cell->current) {
        const QString format = _settings ? _settings->liveFormat() : QStringLiteral("ts");
        return {{"action", "play"},
                {"index", row},
                {"items", PlayItem::channelList(_shown, [&](const LiveStream& c) {
                     return api->liveUrl(c.id, format);
                 })}};
    }
    if (cell->catchup && _session) {
        const QString zone = _session->userInfo() ? _session->userInfo()->timeZone : QString();
        const QString url = XtreamCatchup::address(
            api->account(), channel.id, QDateTime::fromSecsSinceEpoch(p.start),
            QDateTime::fromSecsSinceEpoch(p.stop), XtreamCatchup::serverZone(zone));
        if (!url.isEmpty()) {
            const QString format = _settings ? _settings->liveFormat() : QStringLiteral("ts");
            QVariantList items = PlayItem::channelList(
                _shown, [&](const LiveStream& c) { return api->liveUrl(c.id, format); });
            items[row] = PlayItem::catchupOf(PlayItem::fromVariant(items.at(row).toMap()),
                                             channel.id, p.title, p.start, p.stop, url)
                             .toVariant();
            return {{"action", "catchup"}, {"index", row}, {"items", items}};
        }
    }
    return {{"action", "details"}, {"title", p.title}, {"description", p.description},
            {"start", p.start},    {"stop", p.stop},   {"channel", channel.name}};
}
