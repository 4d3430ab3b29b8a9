#pragma once
// Pictures to look at: a test hands what it rendered to keepLook(), which writes it as
// "<name>.png" into the folder named by ZESTREL_LOOK_DIR when that is set (and does nothing
// otherwise), so a developer can open what the widgets draw.
#include <cstdlib>
#include <string>

#include "phone/graphics/Image.h"

namespace phone::testing {

inline void keepLook(const ImagePtr& img, const std::string& name) {
    const char* dir = std::getenv("ZESTREL_LOOK_DIR");
    if (!img || !dir || !*dir) return;
    img->writeToFile(std::string(dir) + "/" + name + ".png");
}

}  // namespace phone::testing
