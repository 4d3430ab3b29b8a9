#include "phone/net/ImageLoader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "phone/foundation/RunLoop.h"
#include "phone/net/HttpClient.h"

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

std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return std::string();
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

ImageLoader::ImageLoader(std::string cacheFolder, double scale)
    : folder_(std::move(cacheFolder)), scale_(scale), client_(std::make_unique<HttpClient>()),
      alive_(std::make_shared<bool>(true)) {
    client_->setAcceptableContentTypes({});  // judged by decoding, not by the label
    std::error_code ec;
    fs::create_directories(folder_, ec);
}

ImageLoader::~ImageLoader() = default;

std::string ImageLoader::diskCachePath(const std::string& url) const {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(url, 14695981039346656037ull)),
                  static_cast<unsigned long long>(fnv1a(url, 0x84222325cbf29ce4ull)));
    return (fs::path(folder_) / name).string();
}

ImagePtr ImageLoader::cachedImage(const std::string& url) {
    auto it = index_.find(url);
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
}

std::shared_ptr<ImageLoader::Load> ImageLoader::load(const std::string& url, const ImagePtr& placeholder,
                                                     Handler handler) {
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
    if (ImagePtr hit = cachedImage(url)) {
        handler(hit, Source::Memory, nullptr);
        return ticket;
    }
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([this, alive, url, ticket, handler] {
        if (ticket->isCancelled() || alive.expired()) return;
        bool found = false;
        std::string bytes = readFile(diskCachePath(url), found);
        if (found) {
            if (ImagePtr image = Image::fromData(bytes, scale_)) {
                remember(url, image);
                handler(image, Source::Disk, nullptr);
                return;
            }
        }
        fetch(url, ticket, handler);
    });
    return ticket;
}

void ImageLoader::fetch(const std::string& url, const std::shared_ptr<Load>& ticket, const Handler& handler) {
    std::weak_ptr<bool> alive = alive_;
    client_->get(
        url, nullptr,
        [this, alive, url, ticket, handler](const HttpResponse& response) {
            if (alive.expired()) return;
            ImagePtr image = Image::fromData(response.body, scale_);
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
            if (written) fs::rename(temporary, path, ec);
            if (!written || ec) fs::remove(temporary, ec);
            remember(url, image);
            if (!ticket->isCancelled()) handler(image, Source::Network, nullptr);
        },
        [ticket, handler](const Error& error, const HttpResponse&) {
            if (!ticket->isCancelled()) handler(nullptr, Source::Network, &error);
        });
}

}  // namespace phone
