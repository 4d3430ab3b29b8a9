#pragma once
// The first view of every start: background, logo, mascot and the line "与你邂逅的第N天" for one
// second, then the introduction pages (once per introduction version) or the hand-over at once.
// Handing over runs the finish block (the home screen becomes the root), then removes the view
// at once without a logged-in user, or fades it out for 0.3 s for one (and asks for a run when
// the app was opened from the "Run" shortcut). Main thread only.
#include <functional>
#include <memory>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRLaunchScreenView : public phone::View {
public:
    static constexpr double kStaySeconds = 1;
    static constexpr double kFadeSeconds = 0.3;

    // Made with std::make_shared, with the main screen's bounds.
    explicit ZRLaunchScreenView(const phone::Rect& frame);

    bool startRunningAfterLaunch() const { return startRunningAfterLaunch_; }
    void setStartRunningAfterLaunch(bool start) { startRunningAfterLaunch_ = start; }
    void setFinishBlock(std::function<void()> block) { finishBlock_ = std::move(block); }

    // Schedules dismissSelf one second later; call once, after the view is on the window.
    void startAnmation();
    // Shows the introduction pages when they are due (they call hide when finished), else hides.
    void dismissSelf();
    void hide();

    phone::ImageView* backgroundImageView() const { return backgroundImageView_.get(); }
    phone::ImageView* logoImageView() const { return logoImageView_.get(); }
    phone::ImageView* mascotImageView() const { return mascotImageView_.get(); }
    phone::Label* dayLabel() const { return dayLabel_.get(); }

    // The day line for the logged-in user (day 1 without one, or without a readable day of
    // registration).
    static std::string dayText();

private:
    void setUpSubviews();

    std::function<void()> finishBlock_;
    bool startRunningAfterLaunch_ = false;
    std::shared_ptr<phone::ImageView> backgroundImageView_;
    std::shared_ptr<phone::ImageView> logoImageView_;
    std::shared_ptr<phone::ImageView> mascotImageView_;
    std::shared_ptr<phone::Label> dayLabel_;
};
