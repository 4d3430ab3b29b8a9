#pragma once
// The full-screen energy popup of a check-in: an arc gauge round the energy icon, a banner with
// the points gained, a burst of 48 coloured ribbons and one line per achievement message, marked
// achieved or open. `show` adds it to the key window and grows the card from 0.01; a tap
// anywhere on it (or its "耶！" button) shrinks it away, then calls finishBlock once and
// removes it. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

class VKArcProgressBar;
struct ZREnergyAchievement;

class ZRRunningAchievementView : public phone::Control {
public:
    static constexpr int kRibbonCount = 48;
    // Tag of the first row's mark; row i's mark has kMarkTagBase + i.
    static constexpr int kMarkTagBase = 10000;

    explicit ZRRunningAchievementView(std::shared_ptr<ZREnergyAchievement> achievement);

    std::function<void()> finishBlock;
    const std::shared_ptr<ZREnergyAchievement>& achievement() const { return achievement_; }
    void setAchievement(std::shared_ptr<ZREnergyAchievement> a) { achievement_ = std::move(a); }

    void show();
    // Ignored while a hide is already under way, so finishBlock runs once.
    void hide();
    void performRibbonAnimation();
    void performRotationAnimation();
    void targetLogoAnimation();
    static phone::ImagePtr imageWithColor(const phone::Color& color, phone::Size size);

    // The offset r (0, 1 or 2 degrees) of each ribbon's flight; random unless replaced (the
    // gallery fixes it so its pictures repeat).
    static void setRibbonJitterSource(std::function<int()> source);

    phone::View* containerView() const { return containerView_.get(); }
    phone::ImageView* raysView() const { return raysView_.get(); }
    VKArcProgressBar* progressView() const { return progressView_.get(); }
    phone::Label* bannerLabel() const { return bannerLabel_.get(); }
    phone::Button* confirmButton() const { return button_.get(); }
    const std::vector<std::shared_ptr<phone::ImageView>>& ribbonViews() const { return ribbonViews_; }
    // The message rows in order (each holds its text label and its mark).
    const std::vector<std::shared_ptr<phone::View>>& rowViews() const { return rows_; }

private:
    std::shared_ptr<phone::View> containerView_;
    std::shared_ptr<phone::ImageView> raysView_;
    std::vector<std::shared_ptr<phone::ImageView>> ribbonViews_;
    std::shared_ptr<VKArcProgressBar> progressView_;
    std::shared_ptr<ZREnergyAchievement> achievement_;
    std::shared_ptr<phone::Label> bannerLabel_;
    std::shared_ptr<phone::Button> button_;
    std::vector<std::shared_ptr<phone::View>> rows_;
    bool hiding_ = false;
};
