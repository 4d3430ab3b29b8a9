#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageNamedAtScale.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/DispatchQueue.h"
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
    // imageNamedAtScaleAsync's decodes on their way, with whom they are for; a reset makes a new
    // generation, and what the old one decoded is dropped.
    std::map<NameKey, std::vector<std::function<void(ImagePtr)>>> decoding;
    uint64_t generation = 0;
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

// A name from outside (a server's icon, a stored record) must not reach a file beyond the
// bundle's folders: refused, with one line a name.
bool refusedName(NamedImageCache& c, const std::string& name) {
    if (AppFolders::isNameInsideFolder(name)) return false;
    if (c.reported.insert(name).second)
        Logger::shared().warn("image name refused, it leads outside the app's folders: \"" + name + "\"");
    return true;
}

ImagePtr cachedImage(NamedImageCache& c, const NameKey& key) {
    auto it = c.images.find(key);
    if (it == c.images.end()) return nullptr;
    ImagePtr image = it->second.image.lock();
    if (image) keepRecent(c, it, image);
    return image;
}

// The file's picture from the first bundle root that has it; any thread.
ImagePtr loadImage(const std::vector<std::string>& roots, const std::string& name, double scale, double pixelsPerPoint) {
    auto load = [&](const std::string& folder) {
        return pixelsPerPoint > 0 ? namedImageAtScale(name, folder, scale, pixelsPerPoint) : Image::named(name, folder, scale);
    };
    for (const std::string& root : roots) {
        if (ImagePtr image = load(AppFolders::join(root, "images"))) return image;
        if (ImagePtr image = load(root)) return image;
    }
    return nullptr;
}

// A picture loaded for `key`, kept in the cache; nothing found is reported once a name.
ImagePtr keep(NamedImageCache& c, const NameKey& key, ImagePtr image) {
    if (!image) {
        const std::string& name = std::get<0>(key);
        if (c.reported.insert(name).second) Logger::shared().error("image not found: \"" + name + "\"");
        return nullptr;
    }
    keepRecent(c, remember(c, key, image), image);
    return image;
}

ImagePtr imageNamedCached(const std::string& name, double pixelsPerPoint) {
    if (name.empty()) return nullptr;
    NamedImageCache& c = cache();
    if (refusedName(c, name)) return nullptr;
    const double scale = Screen::main().scale();
    NameKey key = std::make_tuple(name, scale, pixelsPerPoint);
    if (ImagePtr image = cachedImage(c, key)) return image;
    return keep(c, key, loadImage(AppFolders::bundleRoots(), name, scale, pixelsPerPoint));
}

}  // namespace

ImagePtr imageNamed(const std::string& name) { return imageNamedCached(name, 0); }

ImagePtr imageNamedAtScale(const std::string& name, double pixelsPerPoint) {
    return imageNamedCached(name, pixelsPerPoint > 0 ? pixelsPerPoint : 0);
}

void imageNamedAtScaleAsync(const std::string& name, double pixelsPerPoint, std::function<void(ImagePtr)> done) {
    if (pixelsPerPoint <= 0) pixelsPerPoint = 0;
    if (name.empty()) return done(nullptr);
    NamedImageCache& c = cache();
    if (refusedName(c, name)) return done(nullptr);
    const double scale = Screen::main().scale();
    NameKey key = std::make_tuple(name, scale, pixelsPerPoint);
    if (ImagePtr image = cachedImage(c, key)) return done(image);
    auto& waiting = c.decoding[key];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) return;  // already on its way
    DispatchQueue::global().async([key, roots = AppFolders::bundleRoots(), generation = c.generation] {
        ImagePtr image = loadImage(roots, std::get<0>(key), std::get<1>(key), std::get<2>(key));
        DispatchQueue::main().async([key, generation, image = std::move(image)] {
            NamedImageCache& c = cache();
            auto it = c.decoding.find(key);
            if (generation != c.generation || it == c.decoding.end()) return;
            auto dones = std::move(it->second);
            c.decoding.erase(it);
            ImagePtr kept = cachedImage(c, key);  // the same name made meanwhile answers the same image
            if (!kept) kept = keep(c, key, image);
            for (auto& d : dones) d(kept);
        });
    });
}

size_t imageDecodesInFlight() { return cache().decoding.size(); }

void resetImageNamedCache() {
    NamedImageCache& c = cache();
    c.decoding.clear();
    ++c.generation;
    c.recent.clear();
    c.images.clear();
    c.sweepAt = 64;
    c.recentBytes = 0;
    c.reported.clear();
}

}  // namespace phone
