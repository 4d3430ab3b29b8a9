// A web page's script call into the engine ("scheme://method?key=value"), taken apart as
// untrusted data: a call that parses has no NUL and no byte outside printable ASCII in its URL,
// and parses only when it names the scheme.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "quillon/platform/ios/UIWebViewWrapper.h"

using quillon::UIWebViewWrapper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    auto call = UIWebViewWrapper::parseJsCallURL(url, "zestrel");
    if (!call) return 0;
    FUZZ_CHECK(url.size() <= UIWebViewWrapper::kMaxJsCallLength);
    FUZZ_CHECK(url.compare(0, 10, "zestrel://") == 0);
    for (unsigned char c : url) FUZZ_CHECK(c > 0x20 && c < 0x7f);
    FUZZ_CHECK(call->method.find('\0') == std::string::npos);
    for (const auto& [key, value] : call->parameters) {
        FUZZ_CHECK(key.find('\0') == std::string::npos);
        FUZZ_CHECK(value.find('\0') == std::string::npos);
    }
    return 0;
}
