/*
 * Stateless helpers that a share sheet combines: it builds itself with addBackdrop and
 * makeShareBar, passes the returned control to show, and leaves through hide. A tap in the bar
 * yields a tag, which platformOfTag turns into a share platform, while the compress functions
 * prepare the picture. Animations and queued work hold the sheet and its backdrop weakly, so
 * pending work does not keep a closed sheet alive.
 */
#include "app/Foundation/ZRScreenshotSheet.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/PNGCompression.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRPath.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/VisualEffectView.h"
#include "phone/ui/Window.h"

namespace ZRScreenshotSheet {

// The order of adding matters: the blur lies at the bottom, the control covers it, and the close
// button comes last so that it gets its own taps. `close` is stored in children of the sheet, so
// it should capture the sheet weakly to avoid an ownership cycle.
std::shared_ptr<phone::Control> addBackdrop(phone::View& sheet, std::function<void()> close) {
    sheet.addSubview(std::make_shared<phone::VisualEffectView>(sheet.bounds(), phone::BlurEffect{phone::BlurEffectStyle::Dark}));
    auto mask = std::make_shared<phone::Control>(sheet.bounds());
    mask->setBackgroundColor(phone::Color(1, 1, 1, 0));
    mask->addAction(phone::ControlEventTouchUpInside, [close](phone::Control&) { close(); });
    sheet.addSubview(mask);
    auto button = std::make_shared<ZRExpandButton>(phone::Rect(15, 20, 18, 18));
    button->setImage(phone::imageNamed("run_result_screenshot_close"));
    button->setExpandMargin(20);
    button->setAccessibilityLabel("关闭");
    button->addAction(phone::ControlEventTouchUpInside, [close](phone::Control&) { close(); });
    sheet.addSubview(button);
    return mask;
}

std::shared_ptr<phone::View> makeShareBar(const phone::Rect& frame, std::function<void(int tag)> tap) {
    const double cw = frame.width(), b = frame.height();
    auto bar = std::make_shared<phone::View>(frame);
    bar->setBackgroundColor(phone::Color::white());
    auto title = std::make_shared<phone::Label>(phone::Rect(14, (b - 30) / 2, 60, 30));
    title->setText("分享到");
    title->setFont(phone::Font::boldSystemFont(16));
    title->setTextColor(ColorHelper::rgbColorWithRed(201, 201, 201));
    bar->addSubview(title);
    const int n = 5;
    // The title strip takes 80 points and six gaps of 6 are set aside. At a width of 375 each side
    // is (375 - 80 - 36) / 5 = 51.8; the last button starts at 311.2 and ends at 363, leaving 12
    // at the right.
    const double s = (cw - 80 - 6 * (n + 1)) / n;
    const char* images[] = {"game_city_share_moment", "game_city_share_wechat", "game_city_share_weibo",
                            "game_city_share_qq", "game_city_share_save"};
    // The index ties images, names and the cases of platformOfTag together, so a reordering must
    // change all three.
    const char* names[] = {"朋友圈", "微信", "微博", "QQ", "保存"};
    for (int i = 0; i < n; ++i) {
        auto button = std::make_shared<phone::Button>(phone::Rect(80 + (s + 6) * i, (b - s) / 2, s, s));
        button->setTag(i);
        button->setImage(phone::imageNamed(images[i]));
        button->setAccessibilityLabel(names[i]);
        button->addAction(phone::ControlEventTouchUpInside, [tap, i](phone::Control&) { tap(i); });
        bar->addSubview(button);
    }
    return bar;
}

int platformOfTag(int tag) {
    switch (tag) {
        case 0: return static_cast<int>(phone::SharePlatform::WechatTimeline);
        case 1: return static_cast<int>(phone::SharePlatform::WechatSession);
        case 2: return static_cast<int>(phone::SharePlatform::SinaWeibo);
        case 3: return static_cast<int>(phone::SharePlatform::QQFriend);
        // Tags outside 0-4 also end here, so callers must handle saving before they treat the
        // result as a platform.
        default: return 0;
    }
}

void show(const std::shared_ptr<phone::View>& sheet, std::weak_ptr<phone::Control> backdrop) {
    auto* window = phone::Window::keyWindow();
    if (!window) return;
    window->addSubview(sheet);
    auto flash = std::make_shared<phone::View>(window->bounds());
    flash->setBackgroundColor(phone::Color::white());
    // Added after the sheet so that it covers it; the completion removes it, as a faded view would
    // otherwise stay in the window.
    window->addSubview(flash);
    phone::animateWithDuration(0.6, 0.2, 0, [flash] { flash->setAlpha(0); }, [flash](bool) { flash->removeFromSuperview(); });
    phone::animateWithDuration(0.4, 0.5, 0, [backdrop] {
        if (auto m = backdrop.lock()) m->setBackgroundColor(phone::Color(0, 0, 0, 0.2));
    });
}

// The sheet is removed in the completion, because removing it earlier would cut the fade short. If
// it has already gone, both steps do nothing.
void hide(std::weak_ptr<phone::View> sheet) {
    phone::animateWithDuration(0.25, [sheet] {
        if (auto self = sheet.lock()) self->setAlpha(0);
    }, [sheet](bool) {
        if (auto self = sheet.lock()) self->removeFromSuperview();
    });
}

void compressBehindHUD(std::weak_ptr<phone::View> owner, std::function<phone::ImagePtr()> make,
                       std::function<void(phone::ImagePtr)> done) {
    phone::ProgressHUD::show();
    phone::DispatchQueue::global(phone::DispatchQueue::Priority::High).async([owner, make, done] {
        // Both `make` and the compression run on the main queue and block it; the detour through
        // the global queue gives the HUD a chance to be drawn before that.
        phone::DispatchQueue::main().after(0.0002, [owner, make, done] {
            if (owner.expired()) return phone::ProgressHUD::dismiss();
            const phone::ImagePtr picture = make();
            // A null picture skips the compressor, and `done` still runs, with nullptr.
            phone::ImagePtr compressed = picture ? compressPNGImage(*picture, ZRPath::tempPath()) : nullptr;
            // Dismissed before `done`, so that a HUD shown by `done` is not taken down here.
            phone::ProgressHUD::dismiss();
            done(compressed);
        });
    });
}

void compressForSharing(std::weak_ptr<phone::View> owner, phone::ImagePtr shot, std::function<void(phone::ImagePtr)> done) {
    // `done` receives null only when `shot` itself is null.
    compressBehindHUD(
        owner, [shot] { return shot; }, [shot, done](phone::ImagePtr compressed) { done(compressed ? compressed : shot); });
}

}  // namespace ZRScreenshotSheet
