/*
 * Feeds the guide grid and its navigator from the source that fits the session's client, or from
 * one set through setSource(). _follow() picks the source, _load() reads its categories and then
 * its channels, and _matchGuide() reads the guide store's channels for the links. These paths meet
 * in _showCategory(), which fills the grid. Answers come later, so _request and _matchRequest
 * number the reads and an outdated answer is dropped. activate() describes the focused cell as a
 * map with the action to take.
 */
#include "controllers/guide/guide_controller.h"

#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/catchup/xtream_catchup.h"
#include "services/guide/guide_store.h"
#include "services/guide/playlist_guide_source.h"
#include "services/guide/xtream_guide.h"
#include "services/guide/xtream_guide_source.h"
#include "services/parental/locked_categories.h"
#include "services/reminders/reminders.h"
#include "services/settings/settings.h"

#include <QDateTime>

GuideController::GuideController(QObject* parent) : QObject(parent) {
    _minute.setInterval(std::chrono::minutes(1));
    connect(&_minute, &QTimer::timeout, this, &GuideController::tick);
    _minute.start();
    // The grid has its time and window before the navigator gets it as its model.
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
Reminders* GuideController::reminders() const {
    return _reminders;
}

void GuideController::setSession(AccountSession* session) {
    if (_session == session)
        return;
    if (_session)
        disconnect(_session, nullptr, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this, &GuideController::_follow);
    emit servicesChanged();
    _follow();
}

void GuideController::setGuide(XtreamGuide* guide) {
    if (_guide == guide)
        return;
    if (_guide)
        disconnect(_guide, nullptr, this, nullptr);
    _guide = guide;
    // A new store only needs new links, so categories and channels are kept.
    if (_guide)
        connect(_guide, &XtreamGuide::storeChanged, this, &GuideController::_matchGuide);
    emit servicesChanged();
    // A source is handed the guide when it is made, so another guide takes a new source.
    _follow();
}

LockedCategories* GuideController::locked() const {
    return _locked;
}

void GuideController::setLocked(LockedCategories* locked) {
    if (!followLocks(this, _locked, locked, &GuideController::_load))
        return;
    emit servicesChanged();
    // Locked categories are dropped while the answer is taken in, so other locks mean reading the
    // categories again.
    _load();
}

void GuideController::setSettings(Settings* settings) {
    if (_settings == settings)
        return;
    // Nothing is reloaded: the live format is read when activate() builds its addresses.
    _settings = settings;
    emit servicesChanged();
}

void GuideController::setReminders(Reminders* reminders) {
    if (_reminders == reminders)
        return;
    _reminders = reminders;
    emit servicesChanged();
}

// The clock answers in seconds since the epoch; an empty function brings back the system time. The
// grid learns the new time before the navigator goes to it.
void GuideController::setClock(std::function<qint64()> clock) {
    _clock = std::move(clock);
    tick();
    _navigator.goNow();
}

void GuideController::setSource(std::shared_ptr<GuideSource> source) {
    // While set, this keeps _follow() from replacing the source when session, client or guide
    // change. A null source lifts that, and the session's own returns at the next _follow().
    _ownSource = source != nullptr;
    _source = std::move(source);
    _load();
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

// A second load started during the first finds the flag already on. As outdated answers return
// before switching it off, it stays on until the newest load is done.
void GuideController::_setLoading(bool loading) {
    if (_loading == loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

// The session's current client decides the kind of source.
void GuideController::_follow() {
    if (_ownSource)
        return;
    // A session with neither kind of client leaves no source, and _load() then empties the guide.
    _source.reset();
    if (_session) {
        if (const auto api = _session->api()) {
            // The zone is looked up at each call, not stored here, so it follows the session's
            // user info; without any, serverZone() gets an empty name.
            _source = std::make_shared<XtreamGuideSource>(api, _guide, [session = _session] {
                return XtreamCatchup::serverZone(
                    session && session->userInfo() ? session->userInfo()->timeZone : QString());
            });
        } else if (const auto playlist = _session->playlist()) {
            _source = std::make_shared<PlaylistGuideSource>(playlist);
        }
    }
    _load();
}

void GuideController::_load() {
    // Raised before the check for a source, so that answers still under way are outdated even when
    // there is nothing new to read.
    const int request = ++_request;
    _categories.clear();
    _channels.clear();
    emit categoriesChanged();
    _matchGuide();
    // The copy held by the callback keeps this source alive for the second read, even if _source
    // is replaced meanwhile.
    const std::shared_ptr<GuideSource> source = _source;
    if (!source) {
        _setLoading(false);
        return;
    }
    _setLoading(true);
    whenFinished(
        this, source->categories(), [this, request, source](QFuture<QList<Category>> answer) {
            if (request != _request)
                return;
            QList<Category> categories;
            // result() rethrows a failed read. The list then stays empty and the channels are
            // still read.
            try {
                categories = answer.result();
            } catch (...) {
            }
            PersonalLibrary* library = _session ? _session->library() : nullptr;
            _categories = library ? library->filterCategories(QStringLiteral("live"), categories)
                                  : categories;
            _categories.removeIf([this](const Category& c) {
                return _locked && _locked->leavesOut(QStringLiteral("live"), c.id);
            });
            emit categoriesChanged();
            whenFinished(this, source->channels(), [this, request](QFuture<QList<LiveStream>> all) {
                if (request != _request)
                    return;
                try {
                    _channels = all.result();
                } catch (...) {
                }
                _setLoading(false);
                // The links depend on the read channels (a playlist's
                // entries).
                _matchGuide();
                // Each load goes to the first category, whatever was selected before. Its channels
                // show with empty links until the match arrives.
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
    QList<GuideLink> links;
    links.reserve(_shown.size());
    // One link per shown channel in the same order, as the grid takes the two lists side by side.
    // Without a match the links are empty, but the channels still get their rows.
    for (const LiveStream& channel : std::as_const(_shown))
        links.append(_match && _source ? _source->link(channel, *_match) : GuideLink());
    _grid.setChannels(_shown, links);
    // Back to the first row, as the old one may not exist in this category, while the time in view
    // is kept.
    _navigator.focus(0, _navigator.time());
}

void GuideController::_matchGuide() {
    GuideStore* store = _source ? _source->store() : nullptr;
    // Dropped at once, so a category chosen before the new answer shows empty links instead of
    // ones from the former match.
    _match.reset();
    // Connected only when the store differs. This method also runs on replaced, so connecting each
    // time would add a further call per signal.
    if (_store != store) {
        if (_store)
            disconnect(_store, nullptr, this, nullptr);
        _store = store;
        if (_store)
            connect(_store, &GuideStore::replaced, this, &GuideController::_matchGuide);
    }
    // Raised even without a store, so a late answer from the former one cannot fill _match again.
    const int request = ++_matchRequest;
    if (!store) {
        _grid.setSource({});
        _showCategory();
        return;
    }
    // The grid keeps this function and may call it after the store is gone; it then gets an empty
    // future.
    QPointer<GuideStore> held(store);
    _grid.setSource([held](const QString& id, qint64 from, qint64 to) {
        return held ? held->programmes(id, from, to) : QFuture<QList<GuideProgramme>>();
    });
    whenFinished(this, store->channels(), [this, request](QFuture<QList<GuideChannel>> answer) {
        if (request != _matchRequest)
            return;
        // A read without a result, such as a failed one, counts as an empty channel list; result()
        // would rethrow the failure.
        _match.emplace(answer.resultCount() ? answer.result() : QList<GuideChannel>());
        _showCategory();
    });
}

QVariantMap GuideController::activate() const {
    const int row = _navigator.row();
    // An empty grid has no row to ask for a cell, and the action is then "none".
    const auto cell = row < _grid.rowCount() ? _grid.cellAt(row, _navigator.time()) : std::nullopt;
    if (!cell || !_source)
        return {{"action", "none"}};
    const LiveStream& channel = _grid.channel(row);
    const GuideProgramme& p = cell->programme;
    if (cell->current) {
        const QString format = _settings ? _settings->liveFormat() : QStringLiteral("ts");
        const auto source = _source;
        // The whole category goes along, so the player can change channel. Grid rows and _shown
        // share their order, which makes the row the index into the items.
        return {{"action", "play"},
                {"index", row},
                {"items", PlayItem::channelList(_shown, [&](const LiveStream& c) {
                     return source->liveUrl(c, format);
                 })}};
    }
    if (cell->catchup) {
        const QString url = _source->catchupUrl(channel, p.start, p.stop, _grid.now());
        if (!url.isEmpty()) {
            const QString format = _settings ? _settings->liveFormat() : QStringLiteral("ts");
            QVariantList items = PlayItem::channelList(
                _shown, [&](const LiveStream& c) { return _source->liveUrl(c, format); });
            // Only the selected channel's item becomes the past programme; the others stay live.
            // An empty catch-up address skips this, and the programme's details are shown instead.
            items[row] = PlayItem::catchupOf(PlayItem::fromVariant(items.at(row).toMap()),
                                             channel.id, p.title, p.start, p.stop, url)
                             .toVariant();
            return {{"action", "catchup"}, {"index", row}, {"items", items}};
        }
    }
    // A start equal to the present is not in the future. Past programmes without catch-up also get
    // here, and reminders are looked up only for future ones.
    const bool future = p.start > _grid.now();
    return {{"action", "details"},
            {"title", p.title},
            {"description", p.description},
            {"start", p.start},
            {"stop", p.stop},
            {"channel", channel.name},
            {"streamId", channel.id},
            // What a recording of it needs: the guide's channel and the live address.
            {"guideId", p.channelId},
            {"url",
             _source->liveUrl(channel, _settings ? _settings->liveFormat() : QStringLiteral("ts"))},
            {"future", future},
            {"reminded", future && _reminders && _reminders->has(channel.id, p.start)}};
}

// Takes the map that activate() gives for "details" and finds the reminder by stream id and start.
// The answer is false after a cancel or without reminders, else whatever add() reports.
bool GuideController::toggleReminder(const QVariantMap& programme) {
    if (!_reminders)
        return false;
    const QString streamId = programme.value("streamId").toString();
    const qint64 start = programme.value("start").toLongLong();
    if (_reminders->has(streamId, start)) {
        _reminders->cancel(streamId, start);
        return false;
    }
    return _reminders->add(Reminder{streamId, programme.value("channel").toString(),
                                    programme.value("title").toString(), start,
                                    programme.value("stop").toLongLong()});
}
