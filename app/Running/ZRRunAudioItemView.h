#pragma once
// One voice pack in the voice-pack choosers (100 × 160): the pack's picture, a check mark when
// it is the chosen pack, and a button that asks (by the router event
// "ZRRunAudioItemAudioButtonClickEvent" with {"config": the pack}) for the pack's sample. The
// hosts select it on a tap. Main thread only.
#include <memory>

#include "app/Records/ZRRunAudioConfig.h"
#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/ImageView.h"

class ZRRunAudioItemView : public phone::Control {
public:
    static constexpr const char* kAudioButtonClickEvent = "ZRRunAudioItemAudioButtonClickEvent";

    explicit ZRRunAudioItemView(ZRRunAudioConfig config);

    const ZRRunAudioConfig& config() const { return config_; }
    bool canBecomeFirstResponder() const override { return true; }

    phone::ImageView* pictureView() const { return picture_.get(); }
    phone::ImageView* selectImageView() const { return check_.get(); }
    phone::Button* audioButton() const { return button_.get(); }

protected:
    void stateDidChange() override;

private:
    ZRRunAudioConfig config_;
    std::shared_ptr<phone::ImageView> picture_, check_;
    std::shared_ptr<phone::Button> button_;
};
