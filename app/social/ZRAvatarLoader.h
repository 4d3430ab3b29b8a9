#pragma once
// Head images of other users: the address comes from the server, so only http and https
// addresses are fetched, at most kMaxImageBytes each, and decoded at the size of the view they
// go into; the placeholder shows until the image arrives, and stays when the address is refused
// or the load fails. One loader and cache for
// the social screens. Main thread only.
#include <cstddef>
#include <memory>
#include <string>

#include "phone/graphics/Image.h"
#include "phone/net/ImageLoader.h"

namespace phone {
class ImageView;
}

class ZRAvatarLoader {
public:
    static constexpr std::size_t kMaxImageBytes = 2u << 20;
    static constexpr std::size_t kMaxURLLength = 2048;

    static ZRAvatarLoader& shared();

    // An http or https address (any letter case) with a host, no white space or control
    // characters, at most kMaxURLLength bytes.
    static bool isLoadableURL(const std::string& url);

    // Puts the placeholder into the view at once, then the image at `url`. The handle stops a
    // load whose view has been given another user; nullptr when nothing is fetched.
    std::shared_ptr<phone::ImageLoader::Load> load(const std::shared_ptr<phone::ImageView>& view, const std::string& url,
                                                   const phone::ImagePtr& placeholder);

private:
    ZRAvatarLoader() = default;
    phone::ImageLoader& loader();

    std::unique_ptr<phone::ImageLoader> loader_;
    std::string folder_;
};
