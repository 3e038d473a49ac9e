/*
 * Converts a snapshot to the bytes of its file and back. Encoding writes the categories, the
 * section's records and the addresses into a payload, then puts a header with its size and
 * checksum in front. Decoding checks the header and the checksum before it parses a list, reads
 * the parts in the order they were written and builds the list's index anew, as the index is not
 * stored. Writers and readers are pairs: a field added, dropped or moved in one must change in the
 * other, along with the minimum record sizes and kVersion.
 */
#include "services/catalogue/catalogue_snapshot.h"

#include <QtEndian>

#include <zlib.h>

#include <cstring>

namespace {

constexpr char kMagic[8] = {'O', 'M', 'B', 'X', 'C', 'A', 'T', '\0'};

// Carrying crc from one part to the next gives the same value as a single pass over all the bytes.
quint32 crcOf(QByteArrayView bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    qsizetype left = bytes.size();
    while (left > 0) { // zlib takes at most a uInt at a time
        const uInt part = uInt(qMin<qsizetype>(left, 1 << 30));
        crc = crc32(crc, data, part);
        data += part;
        left -= part;
    }
    return quint32(crc);
}

// Appends fixed-width little-endian values to a buffer it does not own, so the file is the same
// whatever the machine's byte order.
class Writer {
public:
    explicit Writer(QByteArray& out) : _out(out) {}

    void u8(quint8 v) { _out.append(char(v)); }
    void u32(quint32 v) {
        const quint32 le = qToLittleEndian(v);
        _out.append(reinterpret_cast<const char*>(&le), 4);
    }
    void i64(qint64 v) {
        const qint64 le = qToLittleEndian(v);
        _out.append(reinterpret_cast<const char*>(&le), 8);
    }
    void f64(double v) {
        // The bits are copied unchanged, so the value comes back exactly.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        i64(qint64(bits));
    }
    // The length counts UTF-8 bytes, not characters: "é" is written as the number 2 and two bytes,
    // 6 in all. A null text is written like an empty one.
    void text(const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        u32(quint32(utf8.size()));
        _out.append(utf8);
    }
    // The leading byte keeps a rating of 0 apart from no rating: 9 bytes against 1.
    void rating(const std::optional<double>& r) {
        u8(r ? 1 : 0);
        if (r)
            f64(*r);
    }

private:
    QByteArray& _out;
};

// Reads forward through the bytes; the first read past their end (or of a bad value) makes
// every later one fail too, so a record is checked once, after it is read.
class Reader {
public:
    // Keeps pointers into the bytes and no copy, so the bytes must outlive the reader.
    explicit Reader(QByteArrayView bytes) : _at(bytes.data()), _end(bytes.data() + bytes.size()) {}

    bool ok() const { return _ok; }
    // Also true after a failure, which jumps to the end, so it means a complete read only together
    // with ok().
    bool atEnd() const { return _at == _end; }
    qsizetype left() const { return _end - _at; }

    quint8 u8() {
        if (!_take(1))
            return 0;
        // _take has already moved past the value, so it lies just behind _at, as in the wider
        // reads below.
        return quint8(_at[-1]);
    }
    quint32 u32() {
        if (!_take(4))
            return 0;
        return qFromLittleEndian<quint32>(_at - 4);
    }
    qint64 i64() {
        if (!_take(8))
            return 0;
        return qFromLittleEndian<qint64>(_at - 8);
    }
    double f64() {
        const quint64 bits = quint64(i64());
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    QString text() {
        const quint32 size = u32();
        // Checked before moving: a length of 10 with 6 bytes left fails instead of pointing past
        // the end.
        if (!_ok || qsizetype(size) > left())
            return _fail();
        const char* from = _at;
        _at += size;
        return QString::fromUtf8(from, qsizetype(size));
    }
    std::optional<double> rating() {
        const quint8 has = u8();
        // Only 0 and 1 are ever written here, so another value means malformed data.
        if (has > 1) {
            _fail();
            return std::nullopt;
        }
        if (!has)
            return std::nullopt;
        return f64();
    }
    bool flag() {
        const quint8 v = u8();
        if (v > 1)
            _fail();
        return v == 1;
    }
    // A count of records of at least `minSize` bytes each: never more than the bytes left
    // can hold, so nothing is reserved for records that are not there.
    quint32 count(qsizetype minSize) {
        const quint32 n = u32();
        // Dividing avoids a product that could overflow. With 100 bytes left and 32 per record, 3
        // is the highest count accepted.
        if (!_ok || n > CatalogueSnapshotFile::kMaxRecords || qsizetype(n) > left() / minSize) {
            _fail();
            return 0;
        }
        return n;
    }

private:
    bool _take(qsizetype n) {
        if (!_ok || left() < n) {
            _fail();
            return false;
        }
        _at += n;
        return true;
    }
    // Leaves nothing to read, so later reads fail as well; the empty text is returned for the sake
    // of text(), and other callers ignore it.
    QString _fail() {
        _ok = false;
        _at = _end;
        return {};
    }

    const char* _at;
    const char* _end;
    bool _ok = true;
};

// The smallest encoding of each record: its texts empty, no rating.
constexpr qsizetype kMinCategory = 4 * 2 + 1;
// Four text lengths and two 8-byte numbers, 32 bytes. A minimum above the real one would make
// count() refuse valid lists of short records.
constexpr qsizetype kMinLive = 4 * 4 + 8 * 2;
// Five text lengths, the rating's leading byte and one 8-byte number, 29 bytes.
constexpr qsizetype kMinMovie = 4 * 5 + 1 + 8;
constexpr qsizetype kMinSeries = 4 * 5 + 1 + 8;
constexpr qsizetype kMinAddress = 4;

// The field order here is the format, and readLive must take the fields back in the same order.
void writeItems(Writer& w, const QList<LiveStream>& list) {
    w.u32(quint32(list.size()));
    for (const LiveStream& c : list) {
        w.text(c.id);
        w.text(c.name);
        w.text(c.icon);
        w.text(c.categoryId);
        w.i64(c.num);
        w.i64(c.archiveDays);
    }
}

void writeItems(Writer& w, const QList<VodStream>& list) {
    w.u32(quint32(list.size()));
    for (const VodStream& m : list) {
        w.text(m.id);
        w.text(m.name);
        w.text(m.icon);
        w.text(m.categoryId);
        w.rating(m.rating);
        w.text(m.ext);
        w.i64(m.added);
    }
}

void writeItems(Writer& w, const QList<Series>& list) {
    w.u32(quint32(list.size()));
    for (const Series& s : list) {
        w.text(s.id);
        w.text(s.name);
        w.text(s.cover);
        w.text(s.plot);
        w.text(s.categoryId);
        w.rating(s.rating);
        w.i64(s.lastModified);
    }
}

// A list that fails part way is dropped whole, while a count of 0 gives an empty list, not none.
template <class T, class ReadOne>
std::optional<QList<T>> readItems(Reader& r, qsizetype minSize, ReadOne readOne) {
    const quint32 n = r.count(minSize);
    QList<T> list;
    list.reserve(n);
    for (quint32 i = 0; i < n && r.ok(); ++i)
        list.append(readOne());
    if (!r.ok())
        return std::nullopt;
    return list;
}

std::optional<QList<LiveStream>> readLive(Reader& r) {
    return readItems<LiveStream>(r, kMinLive, [&r] {
        LiveStream c;
        c.id = r.text();
        c.name = r.text();
        c.icon = r.text();
        c.categoryId = r.text();
        c.num = r.i64();
        c.archiveDays = r.i64();
        return c;
    });
}

std::optional<QList<VodStream>> readMovies(Reader& r) {
    return readItems<VodStream>(r, kMinMovie, [&r] {
        // Each call moves the reader on, so these assignments cannot be reordered on their own.
        VodStream m;
        m.id = r.text();
        m.name = r.text();
        m.icon = r.text();
        m.categoryId = r.text();
        m.rating = r.rating();
        m.ext = r.text();
        m.added = r.i64();
        return m;
    });
}

std::optional<QList<Series>> readSeries(Reader& r) {
    return readItems<Series>(r, kMinSeries, [&r] {
        Series s;
        s.id = r.text();
        s.name = r.text();
        s.cover = r.text();
        s.plot = r.text();
        s.categoryId = r.text();
        s.rating = r.rating();
        s.lastModified = r.i64();
        return s;
    });
}

} // namespace

namespace CatalogueSnapshotFile {

QByteArray encode(const CatalogueSnapshot& snapshot) {
    QByteArray payload;
    Writer w(payload);
    w.u32(quint32(snapshot.categories.size()));
    for (const Category& c : snapshot.categories) {
        w.text(c.id);
        w.text(c.name);
        w.u8(c.adult ? 1 : 0);
    }
    // Only the section's own list is written; whatever the other two hold is ignored.
    switch (snapshot.section) {
    case CatalogueSection::Live:
        writeItems(w, snapshot.live.items);
        break;
    case CatalogueSection::Movies:
        writeItems(w, snapshot.movies.items);
        break;
    case CatalogueSection::Series:
        writeItems(w, snapshot.series.items);
        break;
    }
    w.u32(quint32(snapshot.addresses.size()));
    for (const QString& address : snapshot.addresses)
        w.text(address);

    return framed(payload, snapshot.section, snapshot.savedAt);
}

// The header is 8 bytes of magic, 4 of version, 1 of section, 3 zeros, 8 of time, 4 of size and 4
// of checksum, which make up the 32 of kHeaderSize. The time is outside the checksum, so the same
// lists saved later carry the same one.
QByteArray framed(QByteArrayView payload, CatalogueSection section, const QDateTime& savedAt) {
    QByteArray file;
    file.reserve(kHeaderSize + payload.size());
    file.append(kMagic, sizeof kMagic);
    Writer h(file);
    h.u32(kVersion);
    h.u8(quint8(section));
    h.u8(0);
    h.u8(0);
    h.u8(0);
    h.i64(savedAt.isValid() ? savedAt.toMSecsSinceEpoch() : 0);
    h.u32(quint32(payload.size()));
    h.u32(crcOf(payload));
    file.append(payload.data(), payload.size());
    return file;
}

quint32 checksumOf(QByteArrayView file) {
    if (file.size() < kHeaderSize)
        return 0;
    // The checksum is the header's last field, bytes 28 to 31; it is returned as stored, not
    // computed again.
    return qFromLittleEndian<quint32>(file.data() + kHeaderSize - 4);
}

std::optional<CatalogueSnapshot> decode(QByteArrayView file, CatalogueSection section) {
    if (file.size() < kHeaderSize || file.size() > kMaxFileSize ||
        std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    // The reads below take exactly the 24 bytes after the magic, so they cannot run short and ok()
    // is not asked.
    Reader header(file.first(kHeaderSize).sliced(sizeof kMagic));
    const quint32 version = header.u32();
    const quint8 kind = header.u8();
    header.u8();
    header.u8();
    header.u8();
    const qint64 savedAt = header.i64();
    const quint32 payloadSize = header.u32();
    const quint32 crc = header.u32();
    // The exact size match turns away a cut or extended file before the checksum is computed.
    if (version != kVersion || kind != quint8(section) ||
        qsizetype(payloadSize) != file.size() - kHeaderSize)
        return std::nullopt;
    const QByteArrayView payload = file.sliced(kHeaderSize);
    if (crcOf(payload) != crc)
        return std::nullopt;

    CatalogueSnapshot snapshot;
    snapshot.section = section;
    snapshot.savedAt = QDateTime::fromMSecsSinceEpoch(savedAt, Qt::UTC);
    snapshot.checksum = crc;
    Reader r(payload);
    const quint32 categories = r.count(kMinCategory);
    snapshot.categories.reserve(categories);
    for (quint32 i = 0; i < categories && r.ok(); ++i) {
        Category c;
        c.id = r.text();
        c.name = r.text();
        c.adult = r.flag();
        snapshot.categories.append(std::move(c));
    }
    if (!r.ok())
        return std::nullopt;
    switch (section) {
    case CatalogueSection::Live:
        // The index is built here, only after the records have been read without a failure.
        if (auto list = readLive(r))
            snapshot.live = LiveCatalogue::of(std::move(*list));
        else
            return std::nullopt;
        break;
    case CatalogueSection::Movies:
        if (auto list = readMovies(r))
            snapshot.movies = VodCatalogue::of(std::move(*list));
        else
            return std::nullopt;
        break;
    case CatalogueSection::Series:
        if (auto list = readSeries(r))
            snapshot.series = SeriesCatalogue::of(std::move(*list));
        else
            return std::nullopt;
        break;
    }
    const quint32 addresses = r.count(kMinAddress);
    snapshot.addresses.reserve(addresses);
    for (quint32 i = 0; i < addresses && r.ok(); ++i)
        snapshot.addresses.append(r.text());
    const qsizetype items = section == CatalogueSection::Live     ? snapshot.live.items.size()
                            : section == CatalogueSection::Movies ? snapshot.movies.items.size()
                                                                  : snapshot.series.items.size();
    // Three records with two addresses are refused. A failed count also gives 0 and passes this
    // test, but the ok() test below catches it.
    if (addresses != 0 && qsizetype(addresses) != items)
        return std::nullopt;
    // Bytes after the last list are a file this version did not write.
    if (!r.ok() || !r.atEnd())
        return std::nullopt;
    return snapshot;
}

} // namespace CatalogueSnapshotFile
