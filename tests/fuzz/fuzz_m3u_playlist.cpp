// M3U playlists as they arrive: the bytes cut in two where the first byte says (a line split
// across chunks), read against a web address, then turned into catalogue records.
#include "services/playlist/m3u_reader.h"
#include "services/playlist/playlist_catalogue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArrayView text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = qMin<qsizetype>(data[0], text.size());
    M3uReader reader(QUrl(QStringLiteral("https://host/lists/main.m3u?x=1")));
    reader.feed(text.first(cut));
    reader.feed(text.sliced(cut));
    M3uPlaylist playlist = reader.finish();
    const PlaylistCatalogue catalogue = PlaylistCatalogue::of(std::move(playlist.entries));
    for (const LiveStream& live : catalogue.live)
        if (!catalogue.entry(live.id))
            __builtin_trap(); // every record finds its entry
    (void)catalogue.liveCatalogue();
    return 0;
}
