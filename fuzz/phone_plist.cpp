// The phone layer's property-list reader over any text, and its writer over what was read:
// the writer accepts every value the reader gives, and the file reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "phone/foundation/PropertyList.h"

namespace {

std::string scratchPath() {
    return "/tmp/zestrel-fuzz-plist-" + std::to_string(::getpid()) + ".plist";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = phone::PropertyList::parse(text);
    if (!value) return 0;
    static const std::string path = scratchPath();
    std::string error;
    FUZZ_CHECK(phone::PropertyList::writeFile(path, *value, &error));
    const auto again = phone::PropertyList::readFile(path, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->dump() == value->dump());  // dump: NaN equals NaN
    ::unlink(path.c_str());
    return 0;
}
