// Gallery states of the run result's stand-alone views: the energy popup opening, bursting,
// settled and without lines, the running mascot's 17 frames, and the two-dot page indicator.
#include <memory>

#include "app/Shell/ZRGallery.h"
#include "app/Running/ZRRunningAchievementView.h"
#include "app/Running/ZRRunningImageView.h"
#include "app/Running/ZRRunningResultPageControl.h"
#include "app/Category/ColorHelper.h"
#include "app/Services/ZREnergyAchievement.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace {

constexpr double kRunAchievementGalleryRound = 1.7;  // seconds per round of the mascot's frames

std::shared_ptr<ZREnergyAchievement> runAchievementGalleryAchievement(bool withLines) {
    auto a = std::make_shared<ZREnergyAchievement>();
    a->type = 2;
    a->newEnergy = 350;
    a->currentEnergy = 2100;
    if (withLines) {
        a->messages = {{true, "跑步距离超过5公里"}, {true, "连续打卡7天"}, {false, "本周跑步3次"}};
    }
    return a;
}

std::shared_ptr<ZRRunningAchievementView> runAchievementGalleryPopup(bool withLines, bool spin = false) {
    // A fixed offset per ribbon, so the burst looks the same in every picture.
    ZRRunningAchievementView::setRibbonJitterSource([] { return 1; });
    auto popup = std::make_shared<ZRRunningAchievementView>(runAchievementGalleryAchievement(withLines));
    popup->show();
    if (spin) popup->performRotationAnimation();
    return popup;
}

// A white panel, so the small page indicator shows on the result pages' colour.
void runAchievementGalleryPageControl(phone::Window& w, long page) {
    auto panel = std::make_shared<phone::View>(phone::Rect(0, 300, w.bounds().width(), 60));
    panel->setBackgroundColor(ColorHelper::colorWithHexString("eeefe9"));
    auto dots = std::make_shared<ZRRunningResultPageControl>();
    dots->setCenter(phone::Point(panel->bounds().width() / 2, 30));
    dots->setCurrentPage(page);
    panel->addSubview(dots);
    w.rootViewController()->view()->addSubview(panel);
}

}  // namespace

void registerRunAchievementGalleryStates(ZRGallery& g) {
    g.add("run-achievement", "opening", [](phone::Window&) { runAchievementGalleryPopup(true); }, 0.2);
    g.add("run-achievement", "ribbon-burst", [](phone::Window&) { runAchievementGalleryPopup(true); }, 1.2);
    g.add("run-achievement", "shown", [](phone::Window&) { runAchievementGalleryPopup(true); }, 3);
    g.add("run-achievement", "rays-turning", [](phone::Window&) { runAchievementGalleryPopup(true, true); }, 3.6);
    g.add("run-achievement", "no-lines", [](phone::Window&) { runAchievementGalleryPopup(false); }, 3);
    g.add("run-achievement", "closing", [](phone::Window&) {
        auto popup = runAchievementGalleryPopup(true);
        phone::RunLoop::main().advance(3);
        popup->hide();
    }, 0.2);
    // All 17 frames at once: view k starts k frames later than the first, so when the picture
    // is taken half a frame after the last start, the grid reads frame 1 to 17 row by row.
    g.add("run-image-view", "frames", [](phone::Window& w) {
        const double frame = kRunAchievementGalleryRound / ZRRunningImageView::kFrameCount;
        auto* root = w.rootViewController()->view().get();
        for (int k = 0; k < ZRRunningImageView::kFrameCount; ++k) {
            const int slot = (ZRRunningImageView::kFrameCount - k) % ZRRunningImageView::kFrameCount;
            const phone::Rect box(12 + 90 * (slot % 4), 40 + 120 * (slot / 4), 80, 80);
            root->addSubview(std::make_shared<ZRRunningImageView>(box, kRunAchievementGalleryRound));
            phone::RunLoop::main().advance(frame);
        }
    }, kRunAchievementGalleryRound / ZRRunningImageView::kFrameCount / 2);
    g.add("run-image-view", "playing", [](phone::Window& w) {
        w.rootViewController()->view()->addSubview(
            std::make_shared<ZRRunningImageView>(phone::Rect(87.5, 200, 200, 200), kRunAchievementGalleryRound));
    }, 0.75);
    g.add("run-page-control", "first-page", [](phone::Window& w) { runAchievementGalleryPageControl(w, 0); });
    g.add("run-page-control", "second-page", [](phone::Window& w) { runAchievementGalleryPageControl(w, 1); });
}
