// The engine's event-style XML reader over any bytes: every start has its end, in order, and
// attributes come in name/value pairs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "quillon/platform/QLSAXParser.h"

using namespace quillon;

namespace {

class Checker : public SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        FUZZ_CHECK(name != nullptr);
        int n = 0;
        // The list ends at a null pointer, so atts itself must not be null, even for an element
        // without attributes.
        for (const char** a = atts; *a; ++a, ++n) touchBytes(reinterpret_cast<const unsigned char*>(*a), long(std::strlen(*a)));
        // Names and values are counted together: two attributes give n = 4.
        FUZZ_CHECK(n % 2 == 0);
        // Stored as a copy, so the later comparison does not depend on the parser's buffer.
        open.emplace_back(name);
    }
    void endElement(void*, const char* name) override {
        // The empty test comes first because back() on an empty vector is undefined.
        FUZZ_CHECK(!open.empty() && open.back() == name);
        open.pop_back();
    }
    void textHandler(void*, const char* s, int len) override {
        FUZZ_CHECK(len >= 0);
        touchBytes(reinterpret_cast<const unsigned char*>(s), len);
    }

    std::vector<std::string> open;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SAXParser parser;
    Checker checker;
    parser.setDelegator(&checker);
    parser.parse(reinterpret_cast<const char*>(data), size);
    // The result of parse is not consulted, so input that breaks off inside an element must also
    // leave the stack empty.
    FUZZ_CHECK(checker.open.empty());
    return 0;
}
