#pragma once

#include <QList>
#include <QString>

struct FakeXtreamCatalogue;

// A live channel as the playlist and the guide show it, read from a catalogue's untidy JSON.
struct FakeGuideChannel {
    QString streamId;
    QString guideId; // "epg_channel_id", or the stream id when the server has none
    QString name;
    QString logo;
    QString category; // the category's name
    bool arabic = false;
    int archiveDays = 0; // 0: no catch-up
};

struct FakeGuideProgramme {
    qint64 start = 0; // seconds since 1970
    qint64 stop = 0;
    QString title;
    QString description;
    QString category;
};

// A made-up programme guide for a server's channels: each day of each channel is drawn from a
// seed of the channel and the day, so every answer (full guide, a day's table, a range) names the
// same programmes at the same times, whatever range was asked for.
namespace ProgrammeGuide {

constexpr qint64 kDay = 24 * 3600;
constexpr int kDaysBack = 3;
constexpr int kDaysAhead = 4;

QList<FakeGuideChannel> channels(const FakeXtreamCatalogue& catalogue);
// The programmes of a channel that overlap [from, to), in order, without gaps.
QList<FakeGuideProgramme> programmes(const FakeGuideChannel& channel, qint64 from, qint64 to);

} // namespace ProgrammeGuide
