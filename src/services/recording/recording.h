#pragma once

#include "services/downloads/download_record.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

// The life of a recording.
enum class RecordingState {
    Scheduled, // waits for its start
    Recording, // bytes are being written
    Done,      // its file is whole (ended as planned, stopped, or cut off by a kill)
    Failed,    // stopped by a fault; what was written before it is kept
    Canceled,  // a scheduled one called off before it began
};

// One recording: a live channel's own bytes from a start to an end, one file per part. Kept as a
// task record of the download store in its own group, its fields in the task's metadata.
struct Recording {
    static inline const QString kGroup = QStringLiteral("recordings");
    static inline const QString kFolder = QStringLiteral("recordings");

    QString id;
    QString account;          // empty for a plain address
    QString url;              // without credentials
    QString channelId;        // the guide's id of the channel; empty when unknown
    QString channelName;      // as the server names it
    QString programme;        // the programme's title; empty when recorded from the player
    QDateTime programmeStart; // the guide's start, to follow the programme when it moves
    QDateTime start;          // when writing begins (margin included)
    QDateTime end;            // when writing ends (margin included)
    QDateTime began;          // when this part began writing
    QDateTime ended;          // when this part stopped writing
    int part = 1;
    RecordingState state = RecordingState::Scheduled;
    QString error; // a translation key; empty without a fault
    qint64 bytes = 0;
    QString filename;

    bool active() const { return state == RecordingState::Recording; }
    bool fromGuide() const { return !programme.isEmpty(); }
    // Written seconds of this part; the planned length while scheduled.
    qint64 seconds() const;

    DownloadRecord toRecord() const;
    // Absent for a record of another group or without the recording's fields.
    static std::optional<Recording> fromRecord(const DownloadRecord& record);
    // The next part of an interrupted recording: same programme and end, its own id and file.
    Recording nextPart(const QDateTime& now) const;
    // "<id>": the id of part 1 of a recording with these fields; later parts add "-p<n>".
    static QString makeId(const QString& account, const QString& channel, const QDateTime& start);

    bool operator==(const Recording&) const = default;
};

Q_DECLARE_METATYPE(Recording)
