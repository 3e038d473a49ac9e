#pragma once

#include <QList>
#include <QString>

// One selectable audio or subtitle track, built afresh on every query.
struct EngineTrack {
    QString id; // mpv's track id; never "auto" or "no"
    QString label;
    bool selected = false;

    bool operator==(const EngineTrack&) const = default;

    // Title and language joined by " · ", a repeat dropped; "#id" when neither is known.
    static QString labelFor(const QString& id, const QString& title, const QString& language);
};

using EngineTracks = QList<EngineTrack>;
