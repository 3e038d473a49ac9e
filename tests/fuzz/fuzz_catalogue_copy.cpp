// The catalogue copies kept on disk between runs, read as the program reads them: the bytes as a
// whole file, and as the lists behind a header that vouches for them (which random bytes would
// almost never get past), for every section.
#include "services/catalogue/catalogue_snapshot.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (CatalogueSection section :
         {CatalogueSection::Live, CatalogueSection::Movies, CatalogueSection::Series}) {
        (void)CatalogueSnapshotFile::decode(bytes, section);
        (void)CatalogueSnapshotFile::decode(
            CatalogueSnapshotFile::framed(bytes, section, QDateTime()), section);
    }
    return 0;
}
