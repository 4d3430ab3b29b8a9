#pragma once
// A base screen with the app's own top bar (64 points, clear): a title button in the middle and
// left and right buttons, each made when its setter is first called. Subclasses set the bar up
// in their viewDidLoad (after this one's) and override the tap handlers.
#include <memory>
#include <optional>
#include <string>

#include "phone/ui/Button.h"
#include "phone/ui/ViewController.h"

class ZRNavigationViewController : public phone::ViewController {
public:
    static constexpr double kBarHeight = 64;

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

    void setTitleString(const std::string& title);
    void setLeftButtonTitle(const std::string& title);
    void setLeftButtonImage(phone::ImagePtr image);
    void setRightButtonTitle(const std::string& title);
    void setRightButtonImage(phone::ImagePtr image);
    // Ready-made buttons put into the bar instead.
    void setTitleButton(std::shared_ptr<phone::Button> button);
    void setLeftButton(std::shared_ptr<phone::Button> button);
    void setRightButton(std::shared_ptr<phone::Button> button);
    void setNavigationBackgroundColor(const phone::Color& color);
    // The title colour of the title, left and right buttons.
    void setTextColor(const phone::Color& color);

    // The tap handlers, given the tapped button; empty here.
    virtual void showLeftButtonAction(phone::Button& sender) { (void)sender; }
    virtual void showRightButtonAction(phone::Button& sender) { (void)sender; }
    virtual void showTitleButtonAction(phone::Button& sender) { (void)sender; }

    phone::View* navigationView() const { return navigationView_.get(); }
    phone::Button* titleButton() const { return titleButton_.get(); }
    phone::Button* leftButton() const { return leftButton_.get(); }
    phone::Button* rightButton() const { return rightButton_.get(); }

private:
    // The bar, loading the view first when needed.
    phone::View& bar();
    phone::Button& ensureTitleButton();
    phone::Button& ensureLeftButton();
    phone::Button& ensureRightButton();
    void placeTitle(phone::Button& b);
    void placeLeft(phone::Button& b);
    void placeRight(phone::Button& b);

    std::shared_ptr<phone::View> navigationView_;
    std::shared_ptr<phone::Button> titleButton_, leftButton_, rightButton_;
    phone::Color textColor_;
    bool hasTextColor_ = false;
};
