#include "phone/net/ImageLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/net/HttpClient.h"
#include "phone/net/HttpError.h"

namespace phone {
namespace fs = std::filesystem;
namespace {

uint64_t fnv1a(const std::string& s, uint64_t seed) {
    uint64_t h = seed;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::size_t cost(const ImagePtr& image) {
    return static_cast<std::size_t>(image->pixelWidth()) * static_cast<std::size_t>(image->pixelHeight()) * 4;
}

// The cached file's bytes; `ok` false when it is missing or larger than `limit`.
std::string readFile(const std::string& path, std::size_t limit, bool& ok) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    ok = !ec && size <= limit;
    if (!ok) return std::string();
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return std::string();
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

ImageLoader::ImageLoader(std::string cacheFolder, double scale, Size screenSize)
    : folder_(std::move(cacheFolder)), scale_(scale > 0 ? scale : 1.0),
      screenSize_(screenSize.width >= 1 && screenSize.height >= 1 ? screenSize
                                                                   : Size(kDefaultScreenWidth, kDefaultScreenHeight)),
      client_(std::make_unique<HttpClient>()),
      alive_(std::make_shared<bool>(true)) {
    client_->setAcceptableContentTypes({});  // judged by decoding, not by the label
    client_->setMaximumReplySize(maximumBytes_);
    std::error_code ec;
    fs::create_directories(folder_, ec);
    diskUsed_ = diskUsage();
}

ImageLoader::~ImageLoader() = default;

std::string ImageLoader::diskCachePath(const std::string& url) const {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(url, 14695981039346656037ull)),
                  static_cast<unsigned long long>(fnv1a(url, 0x84222325cbf29ce4ull)));
    return (fs::path(folder_) / name).string();
}

std::string ImageLoader::keyOf(const std::string& url, Size shownSize) const {
    if (!(shownSize.width > 0 && shownSize.height > 0)) return url;
    return url + "\n" + std::to_string(std::lround(shownSize.width * scale_)) + "x" +
           std::to_string(std::lround(shownSize.height * scale_));
}

ImagePtr ImageLoader::decodeWithinScreen(const std::string& bytes) const {
    int w = 0, h = 0;
    ImageOrientation orientation;
    if (!Image::headerOf(bytes, w, h, orientation)) return nullptr;
    const double limit = std::ceil(screenSize_.width * scale_) * std::ceil(screenSize_.height * scale_);
    if (double(w) * h <= limit) return Image::fromData(bytes, scale_);
    // Eight avatars of 8000 x 8000 pixels held 1.97 GB decoded whole. The sides shrunk alike to
    // the screen's pixel count, shown the way up (the turned sides swap).
    const bool turned = orientation == ImageOrientation::Left || orientation == ImageOrientation::Right ||
                        orientation == ImageOrientation::LeftMirrored || orientation == ImageOrientation::RightMirrored;
    const double k = std::sqrt(double(w) * h / limit);
    const double fw = std::max(1.0, std::floor(w / k)), fh = std::max(1.0, std::floor(h / k));
    const Size shown = turned ? Size(fh, fw) : Size(fw, fh);
    ImagePtr image = Image::fromDataCovering(bytes, shown, scale_);
    if (!image) return nullptr;
    const double points = (turned ? h : w) / scale_;  // the picture's width in points, shown
    if (double(image->pixelWidth()) * image->pixelHeight() > limit) {
        // Whole blocks left more than that: smoothly to the size (turned upright).
        image = image->scaledTo(shown, 1.0);
        if (!image) return nullptr;
        return image->withScale(shown.width / points);
    }
    const int shownWidth = turned ? image->pixelHeight() : image->pixelWidth();
    return image->withScale(shownWidth / points);
}

ImagePtr ImageLoader::decode(const std::string& bytes, Size shownSize) const {
    if (!(shownSize.width > 0 && shownSize.height > 0)) return decodeWithinScreen(bytes);
    int w = 0, h = 0;
    ImageOrientation orientation;
    if (!Image::headerOf(bytes, w, h, orientation)) return nullptr;
    const Size pixels(std::ceil(shownSize.width * scale_), std::ceil(shownSize.height * scale_));
    ImagePtr image = Image::fromDataCovering(bytes, pixels, scale_);
    // Fewer pixels over the same points: the picture keeps its size.
    if (image && image->pixelWidth() < w) image = image->withScale(scale_ * image->pixelWidth() / w);
    return image;
}

ImagePtr ImageLoader::cachedImage(const std::string& url, Size shownSize) {
    auto it = index_.find(keyOf(url, shownSize));
    if (it == index_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second);  // now the most recently used
    return it->second->second;
}

void ImageLoader::remember(const std::string& url, const ImagePtr& image) {
    if (auto it = index_.find(url); it != index_.end()) {
        used_ -= cost(it->second->second);
        lru_.erase(it->second);
        index_.erase(it);
    }
    lru_.emplace_front(url, image);
    index_[url] = lru_.begin();
    used_ += cost(image);
    while (used_ > capacity_ && lru_.size() > 1) {
        used_ -= cost(lru_.back().second);
        index_.erase(lru_.back().first);
        lru_.pop_back();
    }
}

void ImageLoader::setMemoryCapacity(std::size_t bytes) {
    capacity_ = bytes;
    while (used_ > capacity_ && !lru_.empty()) {
        used_ -= cost(lru_.back().second);
        index_.erase(lru_.back().first);
        lru_.pop_back();
    }
}

void ImageLoader::clearMemory() {
    lru_.clear();
    index_.clear();
    used_ = 0;
}

void ImageLoader::clearDisk() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) fs::remove(entry.path(), ec);
    diskUsed_ = 0;
}

void ImageLoader::setDiskCapacity(std::size_t bytes) {
    diskCapacity_ = bytes;
    trimDisk();
}

void ImageLoader::setMaximumImageBytes(std::size_t bytes) {
    maximumBytes_ = bytes;
    client_->setMaximumReplySize(bytes);
}

std::size_t ImageLoader::diskUsage() const {
    std::size_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        std::error_code sizeError;
        if (entry.is_regular_file(sizeError)) {
            auto size = entry.file_size(sizeError);
            if (!sizeError) total += static_cast<std::size_t>(size);
        }
    }
    return total;
}

void ImageLoader::trimDisk() {
    if (diskUsed_ <= diskCapacity_) return;
    struct File {
        fs::path path;
        fs::file_time_type used;
        std::size_t size;
    };
    std::vector<File> files;
    std::size_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        std::error_code e;
        if (!entry.is_regular_file(e)) continue;
        File f{entry.path(), entry.last_write_time(e), static_cast<std::size_t>(entry.file_size(e))};
        if (e) continue;
        total += f.size;
        files.push_back(std::move(f));
    }
    // Down to three quarters, so the folder is not counted again on every download.
    const std::size_t goal = diskCapacity_ / 4 * 3;
    if (total > diskCapacity_) {
        std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
        for (const File& f : files) {
            if (total <= goal) break;
            std::error_code e;
            if (fs::remove(f.path, e)) total -= f.size;
        }
    }
    diskUsed_ = total;
}

std::shared_ptr<ImageLoader::Load> ImageLoader::load(const std::string& url, const ImagePtr& placeholder,
                                                     Handler handler, Size shownSize) {
    auto ticket = std::make_shared<Load>();
    if (placeholder) handler(placeholder, Source::Placeholder, nullptr);
    if (url.empty()) {
        RunLoop::main().post([ticket, handler] {
            if (ticket->isCancelled()) return;
            Error e(kErrorDomain, NoURL, "no image URL");
            handler(nullptr, Source::Network, &e);
        });
        return ticket;
    }
    if (ImagePtr hit = cachedImage(url, shownSize)) {
        handler(hit, Source::Memory, nullptr);
        return ticket;
    }
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([this, alive, url, shownSize, ticket, handler] {
        if (ticket->isCancelled() || alive.expired()) return;
        bool found = false;
        const std::string path = diskCachePath(url);
        std::string bytes = readFile(path, maximumBytes_, found);
        if (found) {
            if (ImagePtr image = decode(bytes, shownSize)) {
                std::error_code ec;
                fs::last_write_time(path, fs::file_time_type::clock::now(), ec);  // used now: evicted last
                remember(keyOf(url, shownSize), image);
                handler(image, Source::Disk, nullptr);
                return;
            }
        }
        fetch(url, shownSize, ticket, handler);
    });
    return ticket;
}

void ImageLoader::fetch(const std::string& url, Size shownSize, const std::shared_ptr<Load>& ticket,
                        const Handler& handler) {
    std::weak_ptr<bool> alive = alive_;
    client_->get(
        url, nullptr,
        [this, alive, url, shownSize, ticket, handler](const HttpResponse& response) {
            if (alive.expired()) return;
            ImagePtr image = decode(response.body, shownSize);
            if (!image) {
                if (ticket->isCancelled()) return;
                Error e(kErrorDomain, NotAnImage, "the downloaded data is not an image");
                handler(nullptr, Source::Network, &e);
                return;
            }
            // Written aside and renamed, so a reader never sees half a file.
            std::string path = diskCachePath(url);
            std::string temporary = path + ".part";
            bool written = false;
            {
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
                out.close();
                written = out.good();
            }
            std::error_code ec;
            const auto replaced = fs::file_size(path, ec);
            if (!ec) diskUsed_ -= std::min<std::size_t>(diskUsed_, static_cast<std::size_t>(replaced));
            ec.clear();
            if (written) fs::rename(temporary, path, ec);
            if (!written || ec) fs::remove(temporary, ec);
            else diskUsed_ += response.body.size();
            trimDisk();
            remember(keyOf(url, shownSize), image);
            if (!ticket->isCancelled()) handler(image, Source::Network, nullptr);
        },
        [this, alive, url, ticket, handler](const Error& error, const HttpResponse&) {
            if (!alive.expired() && error.domain == HttpError::kDomain && error.code == HttpError::ReplyTooLarge)
                Logger::shared().warn("image loader: " + url + " refused: larger than " + std::to_string(maximumBytes_) +
                                      " bytes");
            if (!ticket->isCancelled()) handler(nullptr, Source::Network, &error);
        });
}

}  // namespace phone
