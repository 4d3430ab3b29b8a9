#pragma once
// The instructions screen the home screen slides in from the right whenever an indoor run is
// started: a picture, three lines of advice and a round start button. Back closes it; start
// closes it and then calls startRunningBlock. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunningInDoorTipView : public phone::View {
public:
    static constexpr double kSlideSeconds = 0.25;

    explicit ZRRunningInDoorTipView(const phone::Rect& frame);

    std::function<void()> startRunningBlock;

    // Onto the key window, sliding in to x 0.
    void show();
    void backBtnClick();
    void startRunning();
    static std::shared_ptr<phone::Label> createTipsLabelWithFrame(const phone::Rect& frame, const phone::Font& font,
                                                                  const std::string& text);

    ZRExpandButton* backButton() const { return backBtn_.get(); }
    phone::Button* startButton() const { return startBtn_.get(); }
    phone::ImageView* pictureView() const { return picture_.get(); }
    phone::Label* firstTipLabel() const { return first_.get(); }

private:
    void setUpSubviews();

    std::shared_ptr<ZRExpandButton> backBtn_;
    std::shared_ptr<phone::ImageView> picture_;
    std::shared_ptr<phone::Label> first_, second_, third_;
    std::shared_ptr<phone::View> bottom_;
    std::shared_ptr<phone::Button> startBtn_;
};
