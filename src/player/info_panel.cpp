/*
 * Opens and closes the stream information panel and keeps its contents fresh. While it is open a
 * timer drives _poll, which copies the engine's answers into _info and _buffering; rows and both
 * verdict getters work from that copy and never ask the engine themselves.
 */
#include "player/info_panel.h"

#include "player/stream_info_text.h"

InfoPanel::InfoPanel(PlaybackEngine* engine, std::chrono::milliseconds pollEvery, QObject* parent)
    : QObject(parent), _engine(engine) {
    _timer.setInterval(pollEvery);
    connect(&_timer, &QTimer::timeout, this, &InfoPanel::_poll);
}

void InfoPanel::toggle() {
    _timer.stop();
    if (_visible) {
        close();
        return;
    }
    _visible = true;
    emit visibleChanged();
    // Read once at once, or the panel would show older values until the first interval has passed.
    _poll();
    _timer.start();
}

void InfoPanel::close() {
    _timer.stop();
    if (!_visible)
        return;
    _visible = false;
    emit visibleChanged();
}

void InfoPanel::_poll() {
    // The engine answers at once, so no answer can arrive after the panel closed.
    if (!_visible)
        return;
    // The engine is held by a QPointer, so one destroyed earlier reads as null here and gives an
    // empty map and no buffering.
    _info = _engine ? _engine->streamInfo() : QVariantMap();
    _buffering = _engine && _engine->buffering();
    emit infoChanged();
}

QVariantList InfoPanel::rows() const {
    QVariantList list;
    for (const auto& row : StreamInfoText::rows(_info))
        list.append(QVariantMap{{QStringLiteral("labelKey"), row.labelKey},
                                {QStringLiteral("value"), row.value}});
    return list;
}

QString InfoPanel::verdictKey() const {
    return StreamInfoText::verdict(_info, _buffering).key;
}

QString InfoPanel::verdictTone() const {
    switch (StreamInfoText::verdict(_info, _buffering).tone) {
    case StreamInfoText::Tone::Loading:
        return QStringLiteral("loading");
    case StreamInfoText::Tone::Warning:
        return QStringLiteral("warning");
    case StreamInfoText::Tone::Good:
        break;
    }
    return QStringLiteral("good");
}
