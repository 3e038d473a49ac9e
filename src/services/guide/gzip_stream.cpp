/*
 * Decides from the first two bytes whether the input is gzip, then sends it either through zlib or
 * straight to the output. Both routes end in _emit, which counts the bytes and enforces the limit.
 * Damage, excess or a refusal by the output moves the state away from Reading, and feed returns
 * false from then on.
 */
#include "services/guide/gzip_stream.h"

#include <zlib.h>

struct GzipStream::Z {
    z_stream s{};
    bool open = false;
    ~Z() {
        // inflateEnd is due only after a successful inflateInit2, which open records.
        if (open)
            inflateEnd(&s);
    }
};

GzipStream::GzipStream(Output out, qint64 maxOutputBytes)
    : _out(std::move(out)), _max(maxOutputBytes) {}

GzipStream::~GzipStream() = default;

bool GzipStream::endedCleanly() const {
    // _inMember stays set until zlib reports the member's end, so a truncated body shows here.
    return _mode != Mode::Gzip || (!_inMember && _state != State::Damaged);
}

bool GzipStream::feed(QByteArrayView bytes) {
    if (_state != State::Reading)
        return false;
    if (_mode == Mode::Undecided) {
        if (_head.size() + bytes.size() < 2) {
            _head.append(bytes);
            return true;
        }
        QByteArray start = _head;
        start.append(bytes.first(qMin<qsizetype>(2, bytes.size())));
        const bool gzip = quint8(start[0]) == 0x1f && quint8(start[1]) == 0x8b;
        _mode = gzip ? Mode::Gzip : Mode::Plain;
        if (!_head.isEmpty()) {
            // The held byte goes ahead on its own and the whole new chunk follows below: with 0x1f
            // held and a chunk starting 0x8b, zlib gets the two in separate calls.
            const QByteArray head = std::exchange(_head, {});
            if (!(gzip ? _inflate(head) : _emit(head)))
                return false;
        }
    }
    return _mode == Mode::Gzip ? _inflate(bytes) : _emit(bytes);
}

void GzipStream::finish() {
    if (_mode == Mode::Undecided && !_head.isEmpty()) {
        _mode = Mode::Plain;
        _emit(std::exchange(_head, {}));
    }
}

bool GzipStream::_emit(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return true;
    _written += bytes.size();
    if (_written > _max) {
        _state = State::TooLarge;
        return false;
    }
    if (!_out(bytes)) {
        _state = State::Done;
        return false;
    }
    return true;
}

bool GzipStream::_inflate(QByteArrayView bytes) {
    if (!_z)
        _z = std::make_unique<Z>();
    static constexpr int kOut = 256 * 1024;
    char out[kOut];
    z_stream& s = _z->s;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = uInt(bytes.size());
    bool outputPending = false;
    while (s.avail_in > 0 || outputPending) {
        if (!_z->open) {
            // Adding 16 to the window bits makes zlib expect a gzip header and trailer.
            if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK) {
                _state = State::Damaged;
                return false;
            }
            _z->open = true;
        }
        _inMember = true;
        s.next_out = reinterpret_cast<Bytef*>(out);
        s.avail_out = kOut;
        const int rc = inflate(&s, Z_NO_FLUSH);
        // Z_BUF_ERROR is not damage; it only says that no progress was possible with the input and
        // room given.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            _state = State::Damaged;
            return false;
        }
        // A full buffer may mean zlib holds more, so the loop goes round again even with no input
        // left.
        outputPending = s.avail_out == 0;
        if (!_emit(QByteArrayView(out, kOut - qsizetype(s.avail_out))))
            return false;
        if (rc == Z_STREAM_END) {
            _inMember = false;
            // Another member may follow; zero padding after the last one is tolerated.
            inflateReset(&s);
            // The member is over even if its end filled the buffer exactly; another round without
            // input would set _inMember again.
            outputPending = false;
            while (s.avail_in > 0 && *s.next_in == 0) {
                ++s.next_in;
                --s.avail_in;
            }
        } else if (rc == Z_BUF_ERROR && s.avail_out != 0) {
            break; // needs more input
        }
    }
    return true;
}
