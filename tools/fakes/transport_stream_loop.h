#pragma once

#include <QByteArray>
#include <QHash>

// An MPEG-TS segment played over and over as one continuous stream: each pass has its clock
// references and time stamps moved on by the segment's length and its continuity counters carried
// on, so a player sees one channel running rather than a stream that jumps back every few seconds.
class TransportStreamLoop {
public:
    static constexpr qint64 kPacket = 188;
    static constexpr qint64 kClockRate = 90000; // ticks a second of time stamps

    // `length` in clock ticks; the segment is whole packets.
    TransportStreamLoop(QByteArray segment, qint64 length);

    // The next `bytes` bytes of the endless stream, a whole number of packets.
    QByteArray next(qint64 bytes);
    // Pass n of the endless stream on its own, as the n-th segment of a live HLS playlist.
    QByteArray pass(qint64 n) const;

private:
    static void _retime(char* packet, qint64 shift, QHash<int, quint8>& counters);

    QByteArray _segment;
    qint64 _length;
    qint64 _at = 0;               // bytes produced so far
    QHash<int, quint8> _counters; // next continuity counter by packet id
    QHash<int, int> _perPass;     // packets with payload by packet id in one pass
};
