#include "services/xtream/xtream_decoder.h"

#include "models/json_read.h"
#include "services/catalogue/work_alongside.h"

#include <QJsonArray>
#include <QJsonObject>

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace od = simdjson::ondemand;
namespace dom = simdjson::dom;

namespace {

using JsonRead::decimalNumber;
using JsonRead::wholeNumber;

// simdjson reads a little past the end of the text; a body with the spare capacity is read in
// place, any other is copied once.
class PaddedBody {
public:
    explicit PaddedBody(const QByteArray& body) : _body(body) {
        if (body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING)) {
            _view = simdjson::padded_string_view(body.constData(), size_t(body.size()),
                                                 size_t(body.capacity()));
        } else {
            _copy = simdjson::padded_string(body.constData(), size_t(body.size()));
            _view = _copy;
        }
    }
    const simdjson::padded_string_view& view() const { return _view; }

private:
    QByteArray _body; // keeps the bytes alive and unshared for writing while they are read
    simdjson::padded_string _copy;
    simdjson::padded_string_view _view;
};

// The body with each malformed UTF-8 sequence replaced by U+FFFD, as QString::fromUtf8 reads it,
// converted a slice at a time: the whole body as UTF-16 would take twice its size again. Each
// slice ends with an ASCII byte, after which the reading starts afresh, so the result is the
// same as the whole body's.
QByteArray utf8Repaired(const QByteArray& body) {
    constexpr qsizetype kSlice = 1024 * 1024;
    QByteArray out;
    out.reserve(body.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    for (qsizetype from = 0; from < body.size();) {
        qsizetype to = std::min(body.size(), from + kSlice);
        while (to < body.size() && uchar(body.at(to - 1)) >= 0x80)
            ++to;
        out += QString::fromUtf8(body.constData() + from, to - from).toUtf8();
        from = to;
    }
    return out;
}

// The body made readable for a second try after the first failed on `error`: every malformed
// UTF-8 sequence and every lone surrogate escape replaced by U+FFFD, every number no parser
// holds (beyond 64 bits or a double's range, NaN) written as a text. Absent when that would not
// help. Bodies are taken as they are first, so the common case pays nothing.
std::optional<QByteArray> repaired(const QByteArray& body, simdjson::error_code error) {
    switch (error) {
    case simdjson::UTF8_ERROR:
    case simdjson::STRING_ERROR:
    case simdjson::NUMBER_ERROR:
    case simdjson::NUMBER_OUT_OF_RANGE:
    case simdjson::TAPE_ERROR:
    case simdjson::INCORRECT_TYPE:
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
        break;
    default:
        return std::nullopt;
    }
    const bool utf8 = simdjson::validate_utf8(body.constData(), size_t(body.size()));
    QByteArray repaired = JsonRead::withReadableNumbers(
        JsonRead::withoutLoneSurrogates(utf8 ? body : utf8Repaired(body)));
    if (repaired == body)
        return std::nullopt;
    repaired.reserve(repaired.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    return repaired;
}

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// ---- DOM route: any JSON value into a QJsonValue ----------------------------------------------

QJsonValue toQJson(dom::element e) {
    switch (e.type()) {
    case dom::element_type::ARRAY: {
        QJsonArray list;
        for (dom::element child : dom::array(e))
            list.append(toQJson(child));
        return list;
    }
    case dom::element_type::OBJECT: {
        QJsonObject object;
        for (dom::key_value_pair field : dom::object(e))
            object.insert(fromUtf8(field.key), toQJson(field.value));
        return object;
    }
    case dom::element_type::INT64:
        return QJsonValue(qint64(e.get_int64().value_unsafe()));
    case dom::element_type::UINT64:
        return QJsonValue(double(e.get_uint64().value_unsafe()));
    case dom::element_type::DOUBLE:
        return QJsonValue(e.get_double().value_unsafe());
    case dom::element_type::STRING:
        return fromUtf8(e.get_string().value_unsafe());
    case dom::element_type::BOOL:
        return QJsonValue(e.get_bool().value_unsafe());
    case dom::element_type::NULL_VALUE:
        return QJsonValue(QJsonValue::Null);
    }
    return {};
}

// Parses the body as one JSON document and hands its root to `use`; absent when it is not
// JSON.
template <typename Use>
auto withDocument(const QByteArray& body, Use use) -> std::optional<decltype(use(dom::element()))> {
    dom::parser parser;
    PaddedBody padded(body);
    auto root = parser.parse(padded.view());
    if (root.error()) {
        const auto again = repaired(body, root.error());
        if (!again)
            return std::nullopt;
        PaddedBody paddedAgain(*again);
        auto second = parser.parse(paddedAgain.view());
        if (second.error())
            return std::nullopt;
        return use(second.value_unsafe());
    }
    return use(root.value_unsafe());
}

// ---- On Demand route: catalogue lists straight into records -----------------------------------

// One shared text per distinct short value (category ids, extensions) of a list.
class Interner {
public:
    QString operator()(std::string_view s) {
        if (s.size() > 32)
            return fromUtf8(s);
        const auto it = _seen.find(s);
        if (it != _seen.end())
            return it->second;
        return _seen.emplace(std::string(s), fromUtf8(s)).first->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> _seen;
};

od::field fieldOf(simdjson::simdjson_result<od::field> result) {
    od::field f;
    if (const auto error = std::move(result).get(f))
        throw simdjson::simdjson_error(error);
    return f;
}

// A number value as simdjson holds it, or absent for one it cannot (an integer beyond 64 bits,
// a real beyond a double's range); such a value is then read from `text`, as written.
std::optional<od::number> numberOf(od::value v, std::string_view* text) {
    od::number n;
    if (!v.get_number().get(n))
        return n;
    std::string_view raw = v.raw_json_token();
    while (!raw.empty() && JsonRead::isJsonSpace(raw.back()))
        raw.remove_suffix(1);
    if (JsonRead::isUnreadableNumber(raw)) {
        *text = raw;
        return std::nullopt;
    }
    throw simdjson::simdjson_error(simdjson::NUMBER_ERROR); // not a number at all
}

// The On Demand parser leaves the bound to its reader, and its iterator must stay below the
// parser's own depth (the list and the record around a value count too): half of it is far
// deeper than any answer goes.
constexpr int kMaxDepth = int(simdjson::DEFAULT_MAX_DEPTH) / 2;

QJsonValue toQJson(od::value v, int depth = 0) {
    if (depth > kMaxDepth)
        throw simdjson::simdjson_error(simdjson::DEPTH_ERROR);
    switch (v.type().value()) {
    case od::json_type::array: {
        QJsonArray list;
        for (auto child : v.get_array())
            list.append(toQJson(child.value(), depth + 1));
        return list;
    }
    case od::json_type::object: {
        QJsonObject object;
        for (auto field : v.get_object()) {
            od::field f = fieldOf(field);
            const QString key = fromUtf8(f.unescaped_key().value());
            object.insert(key, toQJson(f.value(), depth + 1));
        }
        return object;
    }
    case od::json_type::number: {
        std::string_view written;
        const auto number = numberOf(v, &written);
        if (!number)
            return fromUtf8(written);
        const od::number n = *number;
        switch (n.get_number_type()) {
        case od::number_type::signed_integer:
            return QJsonValue(qint64(n.get_int64()));
        case od::number_type::unsigned_integer:
            return QJsonValue(double(n.get_uint64()));
        default:
            return QJsonValue(n.get_double());
        }
    }
    case od::json_type::string:
        return fromUtf8(v.get_string().value());
    case od::json_type::boolean:
        return QJsonValue(v.get_bool().value());
    case od::json_type::null:
        return QJsonValue(QJsonValue::Null);
    }
    return {};
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

char32_t hex4(const char* p) {
    char32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        code <<= 4;
        if (c >= '0' && c <= '9')
            code |= char32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            code |= char32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            code |= char32_t(c - 'A' + 10);
        else
            throw simdjson::simdjson_error(simdjson::STRING_ERROR);
    }
    return code;
}

// The first '"', '\\' or NUL from `p` on. Strings in catalogues are short and many, where
// strcspn's setup for each call costs more than the scan.
const char* stringStop(const char* p) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i nul = _mm_setzero_si128();
    for (;; p += 16) {
        // Never past the block holding the stop, which lies inside the padded input.
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int stops = _mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)),
            _mm_cmpeq_epi8(block, nul)));
        if (stops)
            return p + __builtin_ctz(unsigned(stops));
    }
#else
    return p + std::strcspn(p, "\"\\");
#endif
}

// The content of a JSON string value, read from the input itself: most strings have no escapes
// and are used in place, the others are unescaped into `scratch`. (simdjson's own unescaping
// writes every string read into a buffer that grows with the document.) The view lasts until
// `scratch` is used again. The input was checked to be UTF-8 with closed strings before, so the
// scans stop at the closing quote.
std::string_view stringOf(od::value v, std::string& scratch) {
    const char* const start = v.get_raw_json_string().value().raw();
    const char* p = stringStop(start);
    if (*p == '"')
        return std::string_view(start, size_t(p - start));
    scratch.assign(start, size_t(p - start));
    while (*p != '"') {
        const char* run = p;
        p = stringStop(p);
        scratch.append(run, size_t(p - run));
        if (*p == '"')
            break;
        if (*p != '\\')
            throw simdjson::simdjson_error(simdjson::STRING_ERROR); // a raw NUL: not JSON
        const char escaped = p[1];
        p += 2;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
            scratch += escaped;
            break;
        case 'b':
            scratch += '\b';
            break;
        case 'f':
            scratch += '\f';
            break;
        case 'n':
            scratch += '\n';
            break;
        case 'r':
            scratch += '\r';
            break;
        case 't':
            scratch += '\t';
            break;
        case 'u': {
            char32_t code = hex4(p);
            p += 4;
            if (code >= 0xD800 && code < 0xDC00 && p[0] == '\\' && p[1] == 'u') {
                const char32_t low = hex4(p + 2);
                if (low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    p += 6;
                }
            }
            if (code >= 0xD800 && code < 0xE000)
                code = 0xFFFD; // a lone surrogate
            appendUtf8(scratch, code);
            break;
        }
        default:
            throw simdjson::simdjson_error(simdjson::STRING_ERROR);
        }
    }
    return scratch;
}

// What the readers of one document share: the unescaping buffer and the shared short texts.
struct Context {
    std::string scratch;
    Interner intern;
};

// The tolerant readers of json_read.h, on On Demand values. Each reads its value once.
QString textOf(od::value v, Context& c, bool shared = false) {
    switch (v.type().value()) {
    case od::json_type::string: {
        const std::string_view s = stringOf(v, c.scratch);
        return shared ? c.intern(s) : fromUtf8(s);
    }
    case od::json_type::number: {
        std::string_view written;
        const auto number = numberOf(v, &written);
        if (!number)
            return fromUtf8(written);
        const od::number n = *number;
        switch (n.get_number_type()) {
        case od::number_type::signed_integer:
            return QString::number(qint64(n.get_int64()));
        case od::number_type::unsigned_integer:
            return QString::number(quint64(n.get_uint64()));
        default:
            return JsonRead::numberText(n.get_double());
        }
    }
    case od::json_type::null:
        v.is_null().value(); // validates the literal
        return {};
    default:
        return JsonRead::textOf(toQJson(v));
    }
}

std::optional<qint64> intOf(od::value v, Context& c) {
    switch (v.type().value()) {
    case od::json_type::string:
        return wholeNumber(stringOf(v, c.scratch));
    case od::json_type::number: {
        std::string_view written;
        const auto number = numberOf(v, &written);
        if (!number)
            return std::nullopt; // beyond 64 bits
        const od::number n = *number;
        switch (n.get_number_type()) {
        case od::number_type::signed_integer:
            return qint64(n.get_int64());
        case od::number_type::unsigned_integer:
            return std::nullopt; // beyond qint64
        default:
            return JsonRead::wholeReal(n.get_double());
        }
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> realOf(od::value v, Context& c) {
    switch (v.type().value()) {
    case od::json_type::string:
        return decimalNumber(stringOf(v, c.scratch));
    case od::json_type::number: {
        std::string_view written;
        const auto number = numberOf(v, &written);
        return number ? std::optional<double>(number->as_double()) : decimalNumber(written);
    }
    default:
        return std::nullopt;
    }
}

// A field's key as written, read in place; keys with escapes match nothing.
std::string_view rawKey(const od::field& field) {
    const char* start = field.key().raw();
    const char* end = start;
    while (*end != '"') {
        if (*end == '\\')
            return {};
        ++end;
    }
    return std::string_view(start, size_t(end - start));
}

struct Fields : Context {

    void read(Category& r, std::string_view key, od::value v) {
        if (key == "category_id")
            r.id = textOf(v, *this, true);
        else if (key == "category_name")
            r.name = textOf(v, *this);
        else if (key == "is_adult")
            r.adult = Category::adultMark(toQJson(v));
    }
    void finish(Category&) {}

    void read(LiveStream& r, std::string_view key, od::value v) {
        if (key == "stream_id")
            r.id = textOf(v, *this);
        else if (key == "name")
            r.name = textOf(v, *this);
        else if (key == "stream_icon")
            r.icon = textOf(v, *this);
        else if (key == "category_id")
            r.categoryId = textOf(v, *this, true);
        else if (key == "num")
            r.num = intOf(v, *this).value_or(0);
        else if (key == "tv_archive")
            tvArchive = intOf(v, *this);
        else if (key == "tv_archive_duration")
            tvArchiveDuration = intOf(v, *this);
    }
    void finish(LiveStream& r) {
        r.archiveDays = LiveStream::archiveDaysOf(tvArchive, tvArchiveDuration);
        tvArchive.reset();
        tvArchiveDuration.reset();
    }
    // The archive values of the channel being read, which only together give its archiveDays.
    std::optional<qint64> tvArchive;
    std::optional<qint64> tvArchiveDuration;

    void read(VodStream& r, std::string_view key, od::value v) {
        if (key == "stream_id")
            r.id = textOf(v, *this);
        else if (key == "name")
            r.name = textOf(v, *this);
        else if (key == "stream_icon")
            r.icon = textOf(v, *this);
        else if (key == "category_id")
            r.categoryId = textOf(v, *this, true);
        else if (key == "rating")
            r.rating = realOf(v, *this);
        else if (key == "container_extension")
            r.ext = textOf(v, *this, true);
        else if (key == "added")
            r.added = intOf(v, *this).value_or(0);
    }
    void finish(VodStream& r) {
        if (r.ext.isEmpty())
            r.ext = QStringLiteral("mp4");
    }

    void read(Series& r, std::string_view key, od::value v) {
        if (key == "series_id")
            r.id = textOf(v, *this);
        else if (key == "name")
            r.name = textOf(v, *this);
        else if (key == "cover")
            r.cover = textOf(v, *this);
        else if (key == "plot")
            r.plot = textOf(v, *this);
        else if (key == "category_id")
            r.categoryId = textOf(v, *this, true);
        else if (key == "rating")
            r.rating = realOf(v, *this);
        else if (key == "last_modified")
            r.lastModified = intOf(v, *this).value_or(0);
    }
    void finish(Series&) {}
};

// A record takes far more than the 2 bytes of `1,`, so a list of scalars must not reserve
// records by the text's size alone.
constexpr qsizetype kMinRecordBytes = 48;

// Appends the records of the top-level list in `view` to `out` and checks the whole text to be
// JSON. False when it is not, or (with `notList` null) is JSON but not a list; else *notList
// tells whether it was not a list.
template <typename Record>
bool readRecords(od::parser& parser, simdjson::padded_string_view view, Fields& fields,
                 QList<Record>& out, simdjson::error_code* error, bool* notList = nullptr) {
    try {
        od::document doc = parser.iterate(view);
        if (doc.type().value() != od::json_type::array) {
            if (notList)
                *notList = true;
            return false;
        }
        od::array list = doc.get_array().value();
        for (auto element : list) {
            od::value value = element.value();
            if (value.type().value() != od::json_type::object)
                continue;
            od::object object = value.get_object().value();
            Record& record = out.emplace_back(); // filled in place
            for (auto field : object) {
                od::field f = fieldOf(field);
                fields.read(record, rawKey(f), f.value());
            }
            fields.finish(record);
        }
        return doc.current_location().error(); // else something follows the list
    } catch (const simdjson::simdjson_error& e) {
        *error = e.error();
        return false;
    }
}

template <typename Record>
std::optional<QList<Record>> decodeListOnce(const QByteArray& body, simdjson::error_code* error) {
    PaddedBody padded(body);
    od::parser parser;
    Fields fields;
    QList<Record> out;
    bool notList = false;
    if (readRecords(parser, padded.view(), fields, out, error, &notList))
        return out;
    // A text that is JSON but no list gives an empty list.
    if (notList && withDocument(body, [](dom::element) { return true; }))
        return QList<Record>();
    return std::nullopt;
}

// A comma between two objects of a list, at or after `from` and near it: `}` and `{` around it,
// with nothing but white space between; -1 when there is none. It may still lie inside a text
// or inside an element, which reading tells.
qsizetype elementSeparatorFrom(const QByteArray& body, qsizetype from) {
    constexpr qsizetype kSearched = 1024 * 1024;
    const char* const data = body.constData();
    const qsizetype end = std::min(body.size(), from + kSearched);
    for (qsizetype at = from; at < end; ++at) {
        const void* found = std::memchr(data + at, ',', size_t(end - at));
        if (!found)
            return -1;
        at = static_cast<const char*>(found) - data;
        qsizetype before = at - 1;
        while (before > 0 && JsonRead::isJsonSpace(data[before]))
            --before;
        qsizetype after = at + 1;
        while (after < body.size() && JsonRead::isJsonSpace(data[after]))
            ++after;
        if (before > 0 && data[before] == '}' && after < body.size() && data[after] == '{')
            return at;
    }
    return -1;
}

// A large list read a piece at a time: the elements between two commas copied into a list of
// their own, read, and the next piece into the same buffer and parser. The parser's index and
// the copy stay about a megabyte, in cache and faulted in once, where reading the whole text in
// one go writes an index of about its size into fresh memory.
//
// Every piece but the first starts after a comma, which may lie inside a text or an element;
// but a piece that starts where an element starts reads as a whole list only if it ends where
// one ends, so once the first piece (which starts at the list's own bracket) has been read, the
// next one starts where an element starts, and so on: read pieces give the list's own
// elements. A piece that fails to read fails the whole.
template <typename Record> class PieceReader {
public:
    // Once `failed` is set, by this reader or the other half's, the reading stops: the whole
    // text is read again anyway.
    PieceReader(const QByteArray& body, qsizetype pieceBytes, std::atomic<bool>& failed)
        : _body(body), _pieceBytes(pieceBytes), _failed(failed) {}

    // Appends the elements after `from` (the list's bracket, or a comma) up to `to` (a comma)
    // or, with -1, up to the list's end, checking that nothing follows it.
    bool read(qsizetype from, qsizetype to, QList<Record>& out) {
        const qsizetype end = to < 0 ? _body.size() : to;
        bool reserved = false;
        for (qsizetype at = from; at < end;) {
            if (_failed.load(std::memory_order_relaxed))
                return false;
            qsizetype next =
                at + _pieceBytes < end ? elementSeparatorFrom(_body, at + _pieceBytes) : -1;
            if (next < 0 || next >= end)
                next = end;
            const bool last = next == _body.size();
            _fill(at + 1, next, !last);
            simdjson::error_code error = simdjson::SUCCESS;
            if (!readRecords(_parser, _view(), _fields, out, &error)) {
                _failed = true;
                return false;
            }
            if (!reserved && !last) {
                // The rest is reserved from the first piece: one growth, not many.
                const qsizetype rest = end - next;
                out.reserve(
                    out.size() +
                    std::min(rest / kMinRecordBytes, out.size() * rest / (next - at) * 21 / 20) +
                    1);
                reserved = true;
            }
            at = next;
        }
        return true;
    }

private:
    // The piece as a list: '[' + body[from, to) + ']' (the last piece has the list's own
    // bracket), with blank padding.
    void _fill(qsizetype from, qsizetype to, bool close) {
        const qsizetype padding = qsizetype(simdjson::SIMDJSON_PADDING);
        _size = 1 + (to - from) + (close ? 1 : 0);
        if (qsizetype(_buffer.size()) < _size + padding)
            _buffer.resize(size_t(_size + padding));
        _buffer[0] = '[';
        std::memcpy(_buffer.data() + 1, _body.constData() + from, size_t(to - from));
        if (close)
            _buffer[size_t(_size - 1)] = ']';
        std::memset(_buffer.data() + _size, ' ', size_t(padding));
    }
    simdjson::padded_string_view _view() const {
        return simdjson::padded_string_view(_buffer.data(), size_t(_size), _buffer.size());
    }

    const QByteArray& _body;
    const qsizetype _pieceBytes;
    std::atomic<bool>& _failed;
    od::parser _parser;
    Fields _fields;
    std::vector<char> _buffer;
    qsizetype _size = 0;
};

// A large list read a piece at a time, in two halves at once split at a comma near the middle:
// the second half is read on the side, and taken once the first has been read up to that
// comma. Absent when any piece fails, the split included: the caller then reads the whole text
// in one go, with its repairs.
template <typename Record>
std::optional<QList<Record>> decodeInPieces(const QByteArray& body, qsizetype pieceBytes) {
    qsizetype first = 0;
    while (first < body.size() && JsonRead::isJsonSpace(body.at(first)))
        ++first;
    if (first == body.size() || body.at(first) != '[')
        return std::nullopt;
    const qsizetype middle = elementSeparatorFrom(body, body.size() / 2);
    QList<Record> head;
    QList<Record> tail;
    bool headRead = false;
    bool tailRead = false;
    std::atomic<bool> failed = false;
    WorkAlongside::run(
        [&] {
            if (middle >= 0)
                tailRead = PieceReader<Record>(body, pieceBytes, failed).read(middle, -1, tail);
        },
        [&] { headRead = PieceReader<Record>(body, pieceBytes, failed).read(first, middle, head); },
        middle >= 0);
    if (!headRead || (middle >= 0 && !tailRead))
        return std::nullopt;
    // The list keeps no more room than its records take: it lives as long as the catalogue.
    if (head.capacity() < head.size() + tail.size())
        head.reserve(head.size() + tail.size());
    head.append(std::move(tail));
    if (head.capacity() - head.size() > head.size() / 16)
        head.squeeze();
    return head;
}

template <typename Record>
std::optional<QList<Record>> decodeList(const QByteArray& body, qsizetype splitFrom) {
    if (body.size() >= splitFrom) {
        // Pieces of a megabyte; a list split for a test reads one element at a time.
        constexpr qsizetype kPieceBytes = 1024 * 1024;
        if (auto list =
                decodeInPieces<Record>(body, std::clamp(splitFrom / 2, qsizetype(1), kPieceBytes)))
            return list;
    }
    simdjson::error_code error = simdjson::SUCCESS;
    auto list = decodeListOnce<Record>(body, &error);
    if (!list) {
        if (const auto again = repaired(body, error))
            return decodeListOnce<Record>(*again, &error);
    }
    return list;
}

QJsonObject objectWithout(dom::element e, std::string_view skipped) {
    QJsonObject object;
    for (dom::key_value_pair field : dom::object(e))
        if (field.key != skipped)
            object.insert(fromUtf8(field.key), toQJson(field.value));
    return object;
}

} // namespace

namespace XtreamDecoder {

qsizetype padding() {
    return qsizetype(simdjson::SIMDJSON_PADDING);
}

std::optional<QJsonValue> json(const QByteArray& body) {
    return withDocument(body, [](dom::element root) { return toQJson(root); });
}

std::optional<QList<Category>> categories(const QByteArray& body, qsizetype splitFrom) {
    return decodeList<Category>(body, splitFrom);
}

std::optional<QList<LiveStream>> liveStreams(const QByteArray& body, qsizetype splitFrom) {
    return decodeList<LiveStream>(body, splitFrom);
}

std::optional<QList<VodStream>> vodStreams(const QByteArray& body, qsizetype splitFrom) {
    return decodeList<VodStream>(body, splitFrom);
}

std::optional<QList<Series>> series(const QByteArray& body, qsizetype splitFrom) {
    return decodeList<Series>(body, splitFrom);
}

std::optional<SeriesInfo> seriesInfo(const QByteArray& body) {
    return withDocument(body, [](dom::element root) {
        if (!root.is_object())
            return SeriesInfo::fromJson(QJsonObject());
        // The server's order of the seasons counts for keys that are not numbers, and a
        // QJsonObject would sort them.
        SeriesInfo::EpisodePairs episodes;
        dom::element list;
        if (!root.at_key("episodes").get(list)) {
            if (list.is_object()) {
                for (dom::key_value_pair season : dom::object(list))
                    episodes.append({fromUtf8(season.key), toQJson(season.value)});
            } else if (list.is_array()) {
                int number = 0;
                for (dom::element season : dom::array(list))
                    episodes.append({QString::number(++number), toQJson(season)});
            }
        }
        return SeriesInfo::fromJson(objectWithout(root, "episodes"), episodes);
    });
}

std::optional<VodInfo> vodInfo(const QByteArray& body) {
    return withDocument(body, [](dom::element root) {
        return VodInfo::fromJson(JsonRead::objectOf(toQJson(root)));
    });
}

} // namespace XtreamDecoder

std::optional<XtreamDecoded> XtreamDecodeJob::run() const {
    auto wrap = [](auto result) -> std::optional<XtreamDecoded> {
        if (!result)
            return std::nullopt;
        return XtreamDecoded(std::move(*result));
    };
    auto catalogued = [](auto list) -> std::optional<XtreamDecoded> {
        if (!list)
            return std::nullopt;
        return XtreamDecoded(
            Catalogue<typename decltype(list)::value_type::value_type>::of(std::move(*list)));
    };
    switch (parser) {
    case XtreamParser::Json:
        return wrap(XtreamDecoder::json(body));
    case XtreamParser::Categories:
        return wrap(XtreamDecoder::categories(body));
    case XtreamParser::LiveStreams:
        return catalogued(XtreamDecoder::liveStreams(body));
    case XtreamParser::VodStreams:
        return catalogued(XtreamDecoder::vodStreams(body));
    case XtreamParser::Series:
        return catalogued(XtreamDecoder::series(body));
    case XtreamParser::SeriesInfo:
        return wrap(XtreamDecoder::seriesInfo(body));
    case XtreamParser::VodInfo:
        return wrap(XtreamDecoder::vodInfo(body));
    }
    return std::nullopt;
}
