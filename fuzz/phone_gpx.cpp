// The GPX reader over any text: a track it accepts holds only finite numbers, times included,
// and coordinates on the globe; anything else is refused with the reader's own error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "phone/foundation/Error.h"
#include "phone/sensors/GpxTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const phone::Location& fix : phone::GpxTrack::readString(text)) {
            FUZZ_CHECK(fix.coordinate.isValid());
            FUZZ_CHECK(std::isfinite(fix.altitude));
            FUZZ_CHECK(std::isfinite(fix.horizontalAccuracy) && std::isfinite(fix.verticalAccuracy));
            FUZZ_CHECK(std::isfinite(fix.speed) && std::isfinite(fix.course));
            FUZZ_CHECK(std::isfinite(fix.timestamp.timeIntervalSince1970()));
        }
    } catch (const phone::Exception& e) {
        FUZZ_CHECK(e.error().domain == phone::GpxTrack::kErrorDomain);
    }
    return 0;
}
