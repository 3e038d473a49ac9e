/*
 * Builds JSON arrays of catalogue entries by appending text straight to one byte array, without a
 * JSON library. Each of the four public functions makes its own Writer from the seed, keeps a
 * reference to that Writer's buffer, and alternates fixed JSON text with Writer methods that
 * append random values in place. Nothing is escaped on the way, so words, paths and prefixes must
 * already be valid inside a JSON string. One generator supplies the draws of an answer in
 * sequence, so adding or moving a draw changes the later values.
 */
#include "fakes/catalogue_generator.h"

#include <QRandomGenerator>

namespace {

// UTF-8 bytes without quotes or backslashes, since title() copies them as they are. The length of
// the list is the bound of the draw, so a new word changes the titles a given seed produces.
const char* const kWords[] = {
    "The",
    "Last",
    "Night",
    "Return",
    "of",
    "King",
    "Road",
    "Dark",
    "City",
    "Love",
    "War",
    "Story",
    "Secret",
    "Sea",
    "Fire",
    "Home",
    "\xd8\xa7\xd9\x84\xd9\x81\xd9\x8a\xd9\x84\xd9\x85", // Arabic "the film"
    "\xd8\xa7\xd9\x84\xd9\x84\xd9\x8a\xd9\x84",         // "the night"
    "\xd9\x85\xd8\xaf\xd9\x8a\xd9\x86\xd8\xa9",         // "city"
    "\xd8\xa7\xd9\x84\xd8\xb9\xd9\x88\xd8\xaf\xd8\xa9", // "the return"
};

class Writer {
public:
    explicit Writer(quint32 seed) : _rng(seed) {}

    quint32 next(quint32 bound) { return _rng.bounded(bound); }
    QByteArray& out() { return _out; }

    void title(int minWords, int maxWords) {
        // Both limits can occur: title(2, 5) draws next(4), which gives 0 to 3, and so writes 2 to
        // 5 words.
        const int words = minWords + int(next(quint32(maxWords - minWords + 1)));
        for (int w = 0; w < words; ++w) {
            if (w)
                _out += ' ';
            _out += kWords[next(std::size(kWords))];
        }
    }
    // An id written as a number or as a text, as different servers do.
    void id(qint64 value, bool asText) {
        if (asText)
            _out += '"' + QByteArray::number(value) + '"';
        else
            _out += QByteArray::number(value);
    }
    void picture(const char* host, const char* path) {
        // About one entry in twenty gets a bare null. The caller has already written the key, so
        // both paths must append one complete JSON value, quotes included.
        if (next(20) == 0) {
            _out += "null";
            return;
        }
        _out += "\"https:\\/\\/";
        _out += host;
        _out += "\\/";
        _out += path;
        _out += "\\/";
        for (int i = 0; i < 27; ++i)
            _out += "abcdefghijklmnopqrstuvwxyz0123456789"[next(36)];
        _out += ".jpg\"";
    }
    void rating() {
        // Of five equally likely cases one gives an empty text, one a bare number such as 7.5 and
        // three a quoted number, with values from 0.0 to 9.9.
        switch (next(5)) {
        case 0:
            _out += "\"\"";
            break;
        case 1:
            _out += QByteArray::number(next(10)) + '.' + QByteArray::number(next(10));
            break;
        default:
            _out += '"' + QByteArray::number(next(10)) + '.' + QByteArray::number(next(10)) + '"';
        }
    }
    void timestamp() { _out += '"' + QByteArray::number(1500000000 + next(200000000)) + '"'; }

private:
    QRandomGenerator _rng;
    QByteArray _out;
};

} // namespace

namespace CatalogueGenerator {

QByteArray vodStreams(int count, int categories, quint32 seed) {
    Writer w(seed);
    QByteArray& o = w.out();
    // The cast comes before the multiplication so that a large count does not overflow int. The
    // bytes per entry are an estimate; the array still grows if entries run longer.
    o.reserve(qsizetype(count) * 420);
    o += '[';
    static const char* const exts[] = {"mp4", "mkv", "mkv", "avi", ""};
    for (int i = 0; i < count; ++i) {
        // Ids run from 1 to categories, the same numbering that categories() writes, so a list
        // made there with an equal count covers every id used here.
        const quint32 category = w.next(quint32(categories)) + 1;
        if (i)
            o += ',';
        o += "{\"num\":" + QByteArray::number(i + 1) + ",\"name\":\"";
        w.title(2, 5);
        o += " (" + QByteArray::number(1970 + w.next(55)) + ")\",\"stream_type\":\"movie\"";
        o += ",\"stream_id\":";
        // Odd entries carry a text: the first movie has 100000, the second "100001".
        w.id(100000 + i, i % 2);
        o += ",\"stream_icon\":";
        w.picture("image.tmdb.org", "t\\/p\\/w600_and_h900_bestv2");
        o += ",\"rating\":";
        w.rating();
        o += ",\"rating_5based\":" + QByteArray::number(w.next(5)) + ".5,\"added\":";
        w.timestamp();
        o += ",\"is_adult\":\"0\",\"category_id\":\"" + QByteArray::number(category) +
             "\",\"category_ids\":[" + QByteArray::number(category) +
             "],\"container_extension\":\"" + exts[w.next(5)] +
             "\",\"custom_sid\":\"\",\"direct_source\":\"\"}";
    }
    o += ']';
    return o;
}

QByteArray liveStreams(int count, int categories, quint32 seed) {
    Writer w(seed);
    QByteArray& o = w.out();
    o.reserve(qsizetype(count) * 380);
    o += '[';
    for (int i = 0; i < count; ++i) {
        const quint32 category = w.next(quint32(categories)) + 1;
        if (i)
            o += ',';
        o += "{\"num\":" + QByteArray::number(i + 1) + ",\"name\":\"";
        o += (w.next(2) ? "AR: " : "EN: ");
        w.title(1, 3);
        o += w.next(3) ? " HD\"" : " FHD\"";
        o += ",\"stream_type\":\"live\",\"stream_id\":";
        // Every third id is a text here, starting with the first channel.
        w.id(1000 + i, i % 3 == 0);
        o += ",\"stream_icon\":";
        w.picture("logos.example.net", "channels");
        o += ",\"epg_channel_id\":\"ch" + QByteArray::number(i) + ".example\",\"added\":";
        w.timestamp();
        o += ",\"is_adult\":\"0\",\"category_id\":\"" + QByteArray::number(category) +
             "\",\"category_ids\":[" + QByteArray::number(category) +
             "],\"custom_sid\":\"\",\"tv_archive\":0,\"direct_source\":\"\","
             "\"tv_archive_duration\":0}";
    }
    o += ']';
    return o;
}

QByteArray series(int count, int categories, quint32 seed) {
    Writer w(seed);
    QByteArray& o = w.out();
    o.reserve(qsizetype(count) * 700);
    o += '[';
    for (int i = 0; i < count; ++i) {
        if (i)
            o += ',';
        o += "{\"num\":" + QByteArray::number(i + 1) + ",\"name\":\"";
        w.title(1, 4);
        o += "\",\"series_id\":";
        w.id(5000 + i, i % 2);
        o += ",\"cover\":";
        w.picture("image.tmdb.org", "t\\/p\\/w600_and_h900_bestv2");
        o += ",\"plot\":\"";
        w.title(12, 30);
        o += ".\",\"cast\":\"\",\"director\":\"\",\"genre\":\"Drama\",\"releaseDate\":\"2019-01-"
             "01\","
             "\"last_modified\":";
        w.timestamp();
        o += ",\"rating\":";
        w.rating();
        // Unlike in the other two stream lists, the category is drawn last, after the texts and
        // the rating.
        o += ",\"backdrop_path\":[],\"youtube_trailer\":\"\",\"episode_run_time\":\"45\","
             "\"category_id\":\"" +
             QByteArray::number(w.next(quint32(categories)) + 1) + "\"}";
    }
    o += ']';
    return o;
}

QByteArray categories(int count, const char* prefix, quint32 seed) {
    Writer w(seed);
    QByteArray& o = w.out();
    o += '[';
    for (int i = 0; i < count; ++i) {
        if (i)
            o += ',';
        // The prefix goes into the name unescaped, followed by one or two random words.
        o += "{\"category_id\":\"" + QByteArray::number(i + 1) + "\",\"category_name\":\"" +
             prefix + ' ';
        w.title(1, 2);
        o += "\",\"parent_id\":0}";
    }
    o += ']';
    return o;
}

} // namespace CatalogueGenerator
