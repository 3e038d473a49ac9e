/*
 * Joins two inputs, the panel's current update and the count of open players, into the one offer
 * on screen. A change of either goes through _check(), which queues one _apply() on the event
 * loop; that is where an offer goes up, while both _apply() and putOff() take it down. openOffer()
 * works from the shown offer alone, not from the panel.
 */
#include "services/update/update_gate.h"

#include "services/panel/panel_sync.h"

#include <QTimer>

namespace {
// The stores' web pages for apps; the paths are theirs, the hosts could change.
const QString kPlayWeb = QStringLiteral("https://play.google.com/store/apps/");
const QString kAmazonWeb = QStringLiteral("https://www.amazon.com/gp/mas/dl/android");
} // namespace

void UpdateGate::playerOpened() {
    ++_playerOpen;
    emit playerOpenChanged();
    _check();
}

void UpdateGate::playerClosed() {
    if (_playerOpen == 0)
        return;
    --_playerOpen;
    emit playerOpenChanged();
    _check();
}

void UpdateGate::setPanel(PanelSync* panel) {
    if (panel == _panel)
        return;
    if (_panel)
        disconnect(_panel, nullptr, this, nullptr);
    _panel = panel;
    if (_panel)
        connect(_panel, &PanelSync::configChanged, this, &UpdateGate::_check);
    // Runs for a null panel too: _apply() then finds no update and takes down the old panel's
    // offer.
    _check();
}

QString UpdateGate::version() {
    return QStringLiteral(OMBRIX_VERSION);
}

void UpdateGate::_check() {
    // Several changes before the loop turns give one decision on the final state: a close followed
    // at once by an open is judged with the count back at 1.
    if (_checkQueued)
        return;
    _checkQueued = true;
    QTimer::singleShot(0, this, [this] {
        _checkQueued = false;
        _apply();
    });
}

void UpdateGate::_apply() {
    const std::optional<PanelUpdate> update =
        _panel ? _panel->update() : std::optional<PanelUpdate>();
    const QString shownKey = _offer.value(QStringLiteral("key")).toString();
    // A withdrawn or changed offer leaves the screen, forced or not.
    if (!_offer.isEmpty() && (!update || update->key() != shownKey)) {
        _offer.clear();
        emit offerChanged();
    }
    // A changed offer was cleared just above, so its successor can go up in this same pass.
    if (!update || !_offer.isEmpty() || _playerOpen > 0)
        return;
    if (!update->force && _dismissed.contains(update->key()))
        return;
    _offer = {{QStringLiteral("force"), update->force}, {QStringLiteral("title"), update->title},
              {QStringLiteral("text"), update->text},   {QStringLiteral("url"), update->url},
              {QStringLiteral("min"), update->min},     {QStringLiteral("key"), update->key()}};
    emit offerChanged();
}

void UpdateGate::putOff() {
    if (_offer.isEmpty() || _offer.value(QStringLiteral("force")).toBool())
        return;
    _dismissed.insert(_offer.value(QStringLiteral("key")).toString());
    _offer.clear();
    emit offerChanged();
}

bool UpdateGate::openOffer() const {
    const QString url = _offer.value(QStringLiteral("url")).toString();
    if (url.isEmpty() || !_opener)
        return false;
    if (_opener(QUrl(url)))
        return true;
    const QString web = storeFallback(url);
    return !web.isEmpty() && _opener(QUrl(web));
}

QString UpdateGate::storeFallback(const QString& url) {
    QString web = url;
    if (url.startsWith(QLatin1String("amzn://"))) {
        const QString app = QStringLiteral("amzn://apps/android");
        const qsizetype at = web.indexOf(app);
        return at < 0 ? QString() : web.replace(at, app.size(), kAmazonWeb);
    }
    if (url.startsWith(QLatin1String("market://")))
        return web.replace(0, int(qstrlen("market://")), kPlayWeb);
    return {};
}
