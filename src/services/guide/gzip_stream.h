#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>

// Bytes that may be gzip-compressed, taken as they arrive: a body starting with gzip's magic
// number is inflated (members one after the other, as `cat a.gz b.gz` makes), any other body is
// passed on as it is. What comes out goes to `out` in pieces of at most a few hundred kilobytes,
// so a large guide is never held whole.
class GzipStream {
public:
    enum class State { Reading, Done, Damaged, TooLarge };
    using Output = std::function<bool(QByteArrayView)>; // false: stop

    GzipStream(Output out, qint64 maxOutputBytes);
    ~GzipStream();
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    // False once the stream cannot go on: damaged data, too much output, or `out` said stop.
    bool feed(QByteArrayView bytes);
    // The input has ended: a lone first byte is passed on as plain text.
    void finish();
    qint64 written() const { return _written; }
    // Whether the input ended where a compressed stream may end (always, for plain bytes).
    bool endedCleanly() const;
    bool compressed() const { return _mode == Mode::Gzip; }
    State state() const { return _state; }

private:
    enum class Mode { Undecided, Plain, Gzip };
    bool _inflate(QByteArrayView bytes);
    bool _emit(QByteArrayView bytes);

    struct Z;
    Output _out;
    qint64 _max;
    qint64 _written = 0;
    Mode _mode = Mode::Undecided;
    State _state = State::Reading;
    QByteArray _head; // the first byte, until the second says whether this is gzip
    std::unique_ptr<Z> _z;
    bool _inMember = false;
};
