/*
 * Checks the avatar loader's address filter on a table of addresses, then that load honours it by
 * returning null for a refused address and putting the placeholder in the view.
 */
#include <gtest/gtest.h>

#include "app/social/ZRAvatarLoader.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/ImageView.h"

TEST(ZRAvatarLoaderAddress, OnlyWebAddressesOfBoundedLengthAreFetched) {
    // The scheme may be in capitals, but a host is required and blanks or line breaks are refused.
    // The last address exceeds the limit by its 20-character prefix, as the filler alone is
    // kMaxURLLength long.
    const std::pair<std::string, bool> cases[] = {
        {"https://img.example/a.png", true},  {"HTTP://img.example/a.png", true}, {"http://img.example", true},
        {"file:///etc/passwd", false},        {"ftp://img.example/a.png", false}, {"javascript:alert(1)", false},
        {"https://", false},                  {"https:///a.png", false},          {"https://img.example/a b.png", false},
        {"https://img.example/a\n.png", false}, {"", false},                      {"/tmp/a.png", false},
        {"https://img.example/" + std::string(ZRAvatarLoader::kMaxURLLength, 'a'), false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(ZRAvatarLoader::isLoadableURL(url), ok) << url.substr(0, 40);
}

TEST(ZRAvatarLoaderLoad, ARefusedAddressLeavesThePlaceholderAndFetchesNothing) {
    phone::GraphicsContext ctx(phone::Size(2, 2), 1.0);
    auto placeholder = ctx.makeImage();
    auto view = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 50, 50));
    EXPECT_EQ(ZRAvatarLoader::shared().load(view, "file:///etc/hosts", placeholder), nullptr);
    EXPECT_EQ(view->image(), placeholder);
}
