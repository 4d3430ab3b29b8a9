// The bitmap-font description reader (.fnt text and binary) over any bytes. A configuration it
// accepts must hold every character it lists, and its pages must stay below the font's folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "quillon/2d/QLFontFNT.h"
#include "quillon/base/QLAutoreleasePool.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setAssertionHook([](const AssertionInfo& info) { FUZZ_CHECK(!info.fatal); });
    BMFontConfiguration* config = BMFontConfiguration::createWithData(data, size, "fonts/f.fnt");
    if (config) {
        FUZZ_CHECK(config->getCharacterSet() != nullptr);
        for (unsigned int id : *config->getCharacterSet()) FUZZ_CHECK(config->getCharacter(id) != nullptr);
        const std::string& page = config->getPageImagePath();
        FUZZ_CHECK(page.empty() || (page.rfind("fonts/", 0) == 0 && page.find("/../") == std::string::npos));
        for (const BMFontCharacter& c : config->getCharacters()) config->getKerning(c.charId, c.charId + 1);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
