#pragma once

#include <QByteArray>
#include <QString>

struct FakeXtreamCatalogue;

// A server's catalogue as an extended M3U playlist, as Xtream servers write it for
// "get.php?type=m3u_plus": a header naming the XMLTV guide, then an #EXTINF line and a stream
// address for each channel, movie and episode, grouped by category name. Channels with an archive
// carry their catch-up attributes: "xc" on most, "default" with a timeshift template on every
// fourth, so both kinds are seen. Texts from the catalogue are put on one line; double quotes,
// which would end an attribute, become single ones.
namespace M3uPlaylist {

struct Account {
    QString base; // "http://host:port"
    QString username;
    QString password;
    bool hls = false; // live channels as ".m3u8" rather than ".ts"
};

QByteArray write(const FakeXtreamCatalogue& catalogue, const Account& account);

} // namespace M3uPlaylist
