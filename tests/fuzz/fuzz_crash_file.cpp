// A crash file an earlier run left behind.
#include "app/crash_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)CrashFiles::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
