#include "phone/ui/ImageNamed.h"

#include <map>
#include <set>
#include <utility>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/Screen.h"

namespace phone {

namespace {

struct Cache {
    std::map<std::pair<std::string, double>, ImagePtr> images;
    std::set<std::string> reported;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

ImagePtr imageNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    const double scale = Screen::main().scale();
    Cache& c = cache();
    auto key = std::make_pair(name, scale);
    auto it = c.images.find(key);
    if (it != c.images.end()) return it->second;

    ImagePtr image;
    for (const std::string& root : AppFolders::bundleRoots()) {
        image = Image::named(name, AppFolders::join(root, "images"), scale);
        if (!image) image = Image::named(name, root, scale);
        if (image) break;
    }
    if (!image) {
        if (c.reported.insert(name).second) Logger::shared().error("image not found: \"" + name + "\"");
        return nullptr;
    }
    c.images.emplace(key, image);
    return image;
}

void resetImageNamedCache() {
    Cache& c = cache();
    c.images.clear();
    c.reported.clear();
}

}  // namespace phone
