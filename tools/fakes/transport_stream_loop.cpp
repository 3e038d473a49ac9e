/*
 * Repeats a buffer of 188-byte packets endlessly, rewriting each copy so clocks and continuity
 * counters run on across the seam. The constructor counts payload packets per packet id; pass()
 * uses those counts to work out the counters for any repetition directly, leaving the object
 * unchanged. next() instead advances a stored position and stored counters, so its calls form one
 * sequential stream. Both hand single packets to _retime(), which edits them in place.
 */
#include "fakes/transport_stream_loop.h"

namespace {

constexpr qint64 kWrap = qint64(1) << 33; // time stamps are 33 bits

quint8 byteAt(const char* p, int i) {
    return quint8(p[i]);
}

qint64 readStamp(const char* p) {
    return (qint64((byteAt(p, 0) >> 1) & 7) << 30) | (qint64(byteAt(p, 1)) << 22) |
           (qint64(byteAt(p, 2) >> 1) << 15) | (qint64(byteAt(p, 3)) << 7) | (byteAt(p, 4) >> 1);
}

// Keeps the upper four bits of the first byte and sets the low bit of bytes 0, 2 and 4, the marker
// bits that readStamp() shifts away.
void writeStamp(char* p, qint64 stamp) {
    p[0] = char((byteAt(p, 0) & 0xf0) | (((stamp >> 30) & 7) << 1) | 1);
    p[1] = char((stamp >> 22) & 0xff);
    p[2] = char((((stamp >> 15) & 0x7f) << 1) | 1);
    p[3] = char((stamp >> 7) & 0xff);
    p[4] = char(((stamp & 0x7f) << 1) | 1);
}

} // namespace

TransportStreamLoop::TransportStreamLoop(QByteArray segment, qint64 length)
    : _segment(std::move(segment)), _length(length) {
    // Drops a trailing partial packet, so the loops can step by kPacket without reading past the
    // end.
    _segment.truncate(_segment.size() / kPacket * kPacket);
    for (qint64 at = 0; at < _segment.size(); at += kPacket) {
        const char* p = _segment.constData() + at;
        if ((byteAt(p, 3) >> 4) & 1)
            ++_perPass[((byteAt(p, 1) & 0x1f) << 8) | byteAt(p, 2)];
    }
}

QByteArray TransportStreamLoop::pass(qint64 n) const {
    QHash<int, quint8> counters;
    // Counters are four bits wide: with 5 payload packets per pass, pass 7 starts at 35 & 15 = 3.
    for (auto it = _perPass.begin(); it != _perPass.end(); ++it)
        counters.insert(it.key(), quint8((n * it.value()) & 0x0f));
    QByteArray out = _segment;
    for (qint64 at = 0; at < out.size(); at += kPacket)
        _retime(out.data() + at, (n * _length) % kWrap, counters);
    return out;
}

QByteArray TransportStreamLoop::next(qint64 bytes) {
    QByteArray out;
    // An empty segment would make the modulo below divide by zero.
    if (_segment.isEmpty())
        return out;
    bytes = bytes / kPacket * kPacket;
    out.reserve(bytes);
    while (out.size() < bytes) {
        const qint64 offset = _at % _segment.size();
        const qint64 pass = _at / _segment.size();
        out.append(_segment.constData() + offset, kPacket);
        _retime(out.data() + out.size() - kPacket, (pass * _length) % kWrap, _counters);
        _at += kPacket;
    }
    return out;
}

void TransportStreamLoop::_retime(char* p, qint64 shift, QHash<int, quint8>& counters) {
    if (byteAt(p, 0) != 0x47)
        return;
    const int pid = ((byteAt(p, 1) & 0x1f) << 8) | byteAt(p, 2);
    const int control = (byteAt(p, 3) >> 4) & 3;
    // Only packets with payload advance the counter; the others keep their original value.
    if (control & 1) {
        quint8& counter = counters[pid];
        p[3] = char((byteAt(p, 3) & 0xf0) | counter);
        counter = (counter + 1) & 0x0f;
    }
    // The first pass needs no time shift, but its counters have already been renumbered above.
    if (shift == 0)
        return;
    int payload = 4;
    if (control & 2) {
        const int fieldLength = byteAt(p, 4);
        // A clock reference: 33 bits of base, 6 reserved, 9 of extension.
        if (fieldLength >= 7 && (byteAt(p, 5) & 0x10)) {
            char* pcr = p + 6;
            qint64 base = (qint64(byteAt(pcr, 0)) << 25) | (qint64(byteAt(pcr, 1)) << 17) |
                          (qint64(byteAt(pcr, 2)) << 9) | (qint64(byteAt(pcr, 3)) << 1) |
                          (byteAt(pcr, 4) >> 7);
            base = (base + shift) % kWrap;
            pcr[0] = char(base >> 25);
            pcr[1] = char(base >> 17);
            pcr[2] = char(base >> 9);
            pcr[3] = char(base >> 1);
            pcr[4] = char(((base & 1) << 7) | (byteAt(pcr, 4) & 0x7f));
        }
        payload += 1 + fieldLength;
    }
    // The start of a PES packet of audio or video carries its time stamps.
    const bool unitStart = byteAt(p, 1) & 0x40;
    // 19 bytes cover the 9-byte PES header start plus two 5-byte stamps, so the accesses below
    // stay inside the packet.
    if (!unitStart || !(control & 1) || payload + 19 > kPacket)
        return;
    char* pes = p + payload;
    if (byteAt(pes, 0) != 0 || byteAt(pes, 1) != 0 || byteAt(pes, 2) != 1 ||
        byteAt(pes, 3) < 0xc0 || byteAt(pes, 3) > 0xef)
        return;
    const int flags = byteAt(pes, 7) >> 6;
    if (flags & 2)
        writeStamp(pes + 9, (readStamp(pes + 9) + shift) % kWrap);
    if (flags == 3)
        writeStamp(pes + 14, (readStamp(pes + 14) + shift) % kWrap);
}
