#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageNamedAtScale.h"

#include <algorithm>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/graphics/ImageAtScale.h"
#include "phone/ui/Screen.h"

namespace phone {

namespace {

// The last small pictures handed out stay decoded even when nobody holds them (icons a cell or
// a draw asks for again, the picture a list shows while it is empty, which a month/week switch
// hides and shows again); a large one (a screen's background, a skin's skyline) is decoded again
// when a screen comes back instead of staying in memory for the rest of the run. Small is what a
// screen shows beside its content: up to a quarter of the screen's pixels (977 KiB at 375 x 667
// points @2x; the week list's empty picture, 255 x 165 points, is 657 KiB there).
constexpr size_t kRecentBytes = 4 << 20;

size_t recentLargest() {
    const Size pixels = Screen::main().pixelSize();
    return size_t(pixels.width * pixels.height);  // 4 bytes a pixel, a quarter of the pixels
}

// Name, screen scale, and the pixels per point asked for (0: the file's own).
using NameKey = std::tuple<std::string, double, double>;

using RecentImages = std::list<std::pair<NameKey, ImagePtr>>;  // most recent first

struct NamedImage {
    std::weak_ptr<Image> image;
    std::optional<RecentImages::iterator> recent;
};

struct NamedImageCache {
    // Every picture handed out while anyone still holds it, so a name answers the same image.
    std::map<NameKey, NamedImage> images;
    size_t sweepAt = 64;
    RecentImages recent;
    size_t recentBytes = 0;
    std::set<std::string> reported;
};

NamedImageCache& cache() {
    static NamedImageCache c;
    return c;
}

size_t bytesOf(const Image& image) { return size_t(image.pixelWidth()) * size_t(image.pixelHeight()) * 4; }

void keepRecent(NamedImageCache& c, std::map<NameKey, NamedImage>::iterator entry, const ImagePtr& image) {
    if (entry->second.recent) {
        c.recent.splice(c.recent.begin(), c.recent, *entry->second.recent);
        return;
    }
    const size_t bytes = bytesOf(*image);
    if (bytes > recentLargest()) return;
    c.recent.emplace_front(entry->first, image);
    entry->second.recent = c.recent.begin();
    c.recentBytes += bytes;
    while (c.recentBytes > kRecentBytes) {
        auto& [oldest, picture] = c.recent.back();
        c.recentBytes -= bytesOf(*picture);
        c.images[oldest].recent.reset();
        c.recent.pop_back();
    }
}

std::map<NameKey, NamedImage>::iterator remember(NamedImageCache& c, const NameKey& key, const ImagePtr& image) {
    if (c.images.size() >= c.sweepAt) {
        for (auto it = c.images.begin(); it != c.images.end();)
            it = it->second.image.expired() ? c.images.erase(it) : std::next(it);
        c.sweepAt = std::max<size_t>(64, c.images.size() * 2);
    }
    auto it = c.images.try_emplace(key).first;
    it->second.image = image;
    return it;
}

}  // namespace

namespace {

ImagePtr imageNamedCached(const std::string& name, double pixelsPerPoint) {
    if (name.empty()) return nullptr;
    NamedImageCache& c = cache();
    // A name from outside (a server's icon, a stored record) must not reach a file beyond the
    // bundle's folders.
    if (!AppFolders::isNameInsideFolder(name)) {
        if (c.reported.insert(name).second)
            Logger::shared().warn("image name refused, it leads outside the app's folders: \"" + name + "\"");
        return nullptr;
    }
    const double scale = Screen::main().scale();
    NameKey key = std::make_tuple(name, scale, pixelsPerPoint);
    auto it = c.images.find(key);
    if (it != c.images.end()) {
        if (ImagePtr image = it->second.image.lock()) {
            keepRecent(c, it, image);
            return image;
        }
    }
    auto load = [&](const std::string& folder) {
        return pixelsPerPoint > 0 ? namedImageAtScale(name, folder, scale, pixelsPerPoint) : Image::named(name, folder, scale);
    };
    ImagePtr image;
    for (const std::string& root : AppFolders::bundleRoots()) {
        image = load(AppFolders::join(root, "images"));
        if (!image) image = load(root);
        if (image) break;
    }
    if (!image) {
        if (c.reported.insert(name).second) Logger::shared().error("image not found: \"" + name + "\"");
        return nullptr;
    }
    keepRecent(c, remember(c, key, image), image);
    return image;
}

}  // namespace

ImagePtr imageNamed(const std::string& name) { return imageNamedCached(name, 0); }

ImagePtr imageNamedAtScale(const std::string& name, double pixelsPerPoint) {
    return imageNamedCached(name, pixelsPerPoint > 0 ? pixelsPerPoint : 0);
}

void resetImageNamedCache() {
    NamedImageCache& c = cache();
    c.recent.clear();
    c.images.clear();
    c.sweepAt = 64;
    c.recentBytes = 0;
    c.reported.clear();
}

}  // namespace phone
