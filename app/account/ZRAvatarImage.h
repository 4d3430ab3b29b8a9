#pragma once
// Head images from the addresses the server sends (`userFace`): only http and https addresses
// are fetched, and a reply larger than kMaxBytes is refused, so a hostile address can neither
// read local files nor fill the memory. One loader with its caches for the account screens.
// Main thread.
#include <functional>
#include <memory>
#include <string>

#include "phone/graphics/Image.h"
#include "phone/net/ImageLoader.h"

class ZRAvatarImage {
public:
    static constexpr size_t kMaxBytes = 2 * 1024 * 1024;

    static bool isAllowedURL(const std::string& url);
    // The handler gets the image, decoded to cover `shownSize` (points: what the screen shows of
    // it), or nullptr when the address is refused or does not load (a refusal and a download
    // later on the main run loop, a memory-cached image at once).
    static std::shared_ptr<phone::ImageLoader::Load> load(const std::string& url, phone::Size shownSize,
                                                          std::function<void(const phone::ImagePtr&)> handler);
    // Drops the loader (tests: a fresh data folder).
    static void reset();
};
