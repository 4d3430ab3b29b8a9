/*
 * Loads avatars through a single image loader that is created on first use and shared by every
 * call, together with its caches. load checks the scheme of the address before the loader sees it,
 * and both outcomes reach the same handler, with a null image standing for no picture. reset drops
 * the loader, and the next call builds a new one.
 */
#include "app/account/ZRAvatarImage.h"

#include <cctype>
#include <memory>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"
#include "phone/net/HttpClient.h"
#include "phone/ui/Screen.h"

namespace {
// Returns the pointer by reference so that reset can empty it. The null test takes no lock, so
// calls must stay on the main thread.
std::unique_ptr<phone::ImageLoader>& avatarImageLoader() {
    static std::unique_ptr<phone::ImageLoader> loader;
    if (!loader) {
        loader = std::make_unique<phone::ImageLoader>(phone::AppFolders::join(phone::AppFolders::caches(), "avatars"),
                                                      phone::Screen::main().scale(), phone::Screen::main().bounds().size);
        // Set right at creation, before the loader is handed out, so no request starts without the
        // limit.
        loader->httpClient().setMaximumReplySize(ZRAvatarImage::kMaxBytes);
    }
    return loader;
}
bool avatarImageHasPrefix(const std::string& url, const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool ZRAvatarImage::isAllowedURL(const std::string& url) {
    return avatarImageHasPrefix(url, "https://") || avatarImageHasPrefix(url, "http://");
}

std::shared_ptr<phone::ImageLoader::Load> ZRAvatarImage::load(const std::string& url, phone::Size shownSize,
                                                              std::function<void(const phone::ImagePtr&)> handler) {
    if (!isAllowedURL(url)) {
        // Posted rather than called directly, so a refused address does not run the handler before
        // load has returned.
        phone::RunLoop::main().post([handler] { if (handler) handler(nullptr); });
        return nullptr;
    }
    return avatarImageLoader()->load(
        url, nullptr,
        [handler](const phone::ImagePtr& image, phone::ImageLoader::Source, const phone::Error*) {
            if (handler) handler(image);
        },
        shownSize);
}

void ZRAvatarImage::reset() { avatarImageLoader().reset(); }
