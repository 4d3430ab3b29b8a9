/*
 * Checks a head image address, shows a placeholder, and hands the fetch to one shared image
 * loader. That loader is created on first use and replaced when the caches folder moves.
 */
#include "app/social/ZRAvatarLoader.h"

#include <cctype>

#include "phone/foundation/AppFolders.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"

ZRAvatarLoader& ZRAvatarLoader::shared() {
    static ZRAvatarLoader loader;
    return loader;
}

bool ZRAvatarLoader::isLoadableURL(const std::string& url) {
    if (url.size() > kMaxURLLength) return false;
    auto lower = [&](size_t n) {
        std::string s = url.substr(0, n);
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Start becomes the index of the first byte after the scheme, 8 for https and 7 for http.
    size_t start = 0;
    if (lower(8) == "https://") {
        start = 8;
    } else if (lower(7) == "http://") {
        start = 7;
    } else {
        return false;
    }
    if (start >= url.size() || url[start] == '/' || url[start] == '?' || url[start] == '#') return false;
    // Read as unsigned, so bytes from 0x80 up, as in UTF-8 text, do not turn negative and pass for
    // control characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

phone::ImageLoader& ZRAvatarLoader::loader() {
    // The caches folder follows the data root, which a test or the gallery may move.
    const std::string folder = phone::AppFolders::join(phone::AppFolders::caches(), "avatars");
    if (!loader_ || folder != folder_) {
        loader_ = std::make_unique<phone::ImageLoader>(folder, phone::Screen::main().scale(), phone::Screen::main().bounds().size);
        // The limit belongs to the loader object, so it is set anew with each replacement.
        loader_->setMaximumImageBytes(kMaxImageBytes);
        folder_ = folder;
    }
    return *loader_;
}

std::shared_ptr<phone::ImageLoader::Load> ZRAvatarLoader::load(const std::shared_ptr<phone::ImageView>& view,
                                                               const std::string& url,
                                                               const phone::ImagePtr& placeholder) {
    if (!view) return nullptr;
    view->setImage(placeholder);
    if (!isLoadableURL(url)) return nullptr;
    // Held weakly, so a running load does not keep a discarded view alive; a null image leaves the
    // placeholder in place.
    std::weak_ptr<phone::ImageView> weak = view;
    // Decoded at the view's size: a server's huge picture costs a cell's pixels.
    return loader().load(url, placeholder,
                         [weak](const phone::ImagePtr& image, phone::ImageLoader::Source, const phone::Error*) {
                             if (auto v = weak.lock(); v && image) v->setImage(image);
                         },
                         view->bounds().size);
}
