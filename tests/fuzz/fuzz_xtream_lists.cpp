// The catalogue lists (channels, films, series) and the category lists, read by the fast decoder
// and indexed as the program does with them; each list is also read in two halves, which must
// give the same records.
#include "fuzz_input.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Equal records, a NaN rating equal to a NaN rating.
template <typename Record> bool sameRating(const Record& a, const Record& b) {
    if constexpr (requires { a.rating; })
        return a.rating == b.rating ||
               (a.rating && b.rating && std::isnan(*a.rating) && std::isnan(*b.rating));
    return true;
}

template <typename Record> bool sameRecords(const QList<Record>& a, const QList<Record>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        Record x = a.at(i);
        Record y = b.at(i);
        if (!sameRating(x, y))
            return false;
        if constexpr (requires { x.rating; })
            x.rating = y.rating = std::nullopt;
        if (!(x == y))
            return false;
    }
    return true;
}

template <typename Decode> void splitAgrees(const QByteArray& body, Decode decode) {
    const auto whole = decode(body, std::numeric_limits<qsizetype>::max());
    const auto halves = decode(body, 0);
    if (bool(whole) != bool(halves) || (whole && !sameRecords(*whole, *halves)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = answerBody(data, size);
    for (XtreamParser parser : {XtreamParser::Categories, XtreamParser::LiveStreams,
                                XtreamParser::VodStreams, XtreamParser::Series})
        (void)XtreamDecodeJob{body, parser}.run();
    splitAgrees(body, XtreamDecoder::categories);
    splitAgrees(body, XtreamDecoder::liveStreams);
    splitAgrees(body, XtreamDecoder::vodStreams);
    splitAgrees(body, XtreamDecoder::series);
    return 0;
}
