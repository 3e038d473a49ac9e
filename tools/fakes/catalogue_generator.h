#pragma once

#include <QByteArray>

// Catalogue answers shaped like those of real IPTV servers, for tests, benchmarks and the demo
// server: PHP-style JSON (escaped slashes), ids alternately numbers and texts, ratings as "" or
// "7.5", some null icons, Arabic and Latin names, and the fields the program does not read.
namespace CatalogueGenerator {

// A get_vod_streams answer with `count` movies in `categories` categories.
QByteArray vodStreams(int count, int categories = 120, quint32 seed = 1);
// A get_live_streams answer with `count` channels.
QByteArray liveStreams(int count, int categories = 60, quint32 seed = 2);
// A get_series answer with `count` series.
QByteArray series(int count, int categories = 40, quint32 seed = 3);
// A get_*_categories answer.
QByteArray categories(int count, const char* prefix, quint32 seed = 4);

} // namespace CatalogueGenerator
