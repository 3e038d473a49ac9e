#pragma once

#include "models/category.h"
#include "models/live_stream.h"
#include "models/series.h"
#include "models/series_info.h"
#include "models/vod_info.h"
#include "models/vod_stream.h"
#include "services/catalogue/catalogue.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>

#include <optional>
#include <variant>

// What an answer body is turned into.
enum class XtreamParser {
    Json,        // the decoded JSON value itself
    Categories,  // list parsers: a body that is not a list gives an empty list; elements that
    LiveStreams, // are not objects are skipped
    VodStreams,
    Series,
    SeriesInfo, // details: a body that is not an object reads as an empty object
    VodInfo,
};

// The three stream lists come with their index, built by the same job right after decoding.
using XtreamDecoded = std::variant<QJsonValue, QList<Category>, LiveCatalogue, VodCatalogue,
                                   SeriesCatalogue, SeriesInfo, VodInfo>;

// A body and the parser to apply to it. It owns all it needs and touches no shared state, so it
// can be handed to a worker thread as a whole. Bodies are read as UTF-8 with malformed sequences
// replaced. Catalogue lists are turned into records straight from the bytes (simdjson On
// Demand, one pass, no intermediate document; a large list a piece at a time, in two halves on
// a second thread of the global pool when one is free, and its index likewise); other answers go
// through a QJsonValue.
struct XtreamDecodeJob {
    QByteArray body;
    XtreamParser parser = XtreamParser::Json;

    // Absent when the body is not JSON.
    std::optional<XtreamDecoded> run() const;
};

namespace XtreamDecoder {

// Bytes a body needs beyond its end for the fast decoder to read it in place; a body with less
// spare capacity is copied once.
qsizetype padding();

std::optional<QJsonValue> json(const QByteArray& body);
// Lists of at least `splitFrom` bytes are read a piece at a time (of half that size, up to a
// megabyte), in two halves on two threads; the records are the same either way.
constexpr qsizetype kSplitFrom = 4 * 1024 * 1024;
std::optional<QList<Category>> categories(const QByteArray& body, qsizetype splitFrom = kSplitFrom);
std::optional<QList<LiveStream>> liveStreams(const QByteArray& body,
                                             qsizetype splitFrom = kSplitFrom);
std::optional<QList<VodStream>> vodStreams(const QByteArray& body,
                                           qsizetype splitFrom = kSplitFrom);
std::optional<QList<Series>> series(const QByteArray& body, qsizetype splitFrom = kSplitFrom);
std::optional<SeriesInfo> seriesInfo(const QByteArray& body);
std::optional<VodInfo> vodInfo(const QByteArray& body);

} // namespace XtreamDecoder
