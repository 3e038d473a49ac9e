// The details of a film and of a series (seasons and episodes).
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = answerBody(data, size);
    (void)XtreamDecodeJob{body, XtreamParser::VodInfo}.run();
    (void)XtreamDecodeJob{body, XtreamParser::SeriesInfo}.run();
    return 0;
}
