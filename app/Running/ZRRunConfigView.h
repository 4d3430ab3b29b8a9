#pragma once
// The settings sheet a run screen opens over itself: a dimmed backdrop and a white card with four
// toggles (voice announcements, auto-pause, auto-lock, screen stays on) and the rows that open the
// pickers (map display for outdoor runs only, announcement frequency, voice source). Every change
// is written at once into the run configuration; the changes a run under way must apply (map
// type, announcement interval, auto-pause) also go to the host through three blocks.
//
// Toggle convention: a toggle's selected state means the setting is off; the normal state shows
// the "_select" picture. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunConfigView : public phone::View {
public:
    static constexpr double kAnimationSeconds = 0.35;
    static constexpr double kRowHeight = 50;

    // runningType 0: outdoor (with the map row); 1: indoor.
    ZRRunConfigView(const phone::Rect& frame, unsigned long runningType);

    unsigned long runningType() const { return runningType_; }
    std::function<void(int64_t index)> changeMapTypeBlock;
    std::function<void(int64_t index)> changeVoiceBlock;
    std::function<void(bool on)> autoPauseSwitchBlock;

    // Onto the key window; the card grows in from a fifth of its size.
    void pop();
    // The card shrinks away, then the sheet leaves its superview.
    void dismiss();

    void changeVoice(phone::Button& sender);
    void changeSuspend(phone::Button& sender);
    void changeLock(phone::Button& sender);
    void changeScreen(phone::Button& sender);
    static phone::Size countLabelSize(const phone::Label& label);

    // Taps on the rows open their pickers; a tap on the backdrop closes the sheet.
    void touchesEnded(const phone::TouchSet& touches, const phone::Event* event) override;

    phone::View* contentView() const { return contentView_.get(); }
    phone::View* backgroundView() const { return backgroundView_.get(); }
    phone::Button* closeButton() const { return closeButton_.get(); }
    phone::Button* voiceButton() const { return voiceButton_.get(); }
    phone::Button* suspendButton() const { return suspendButton_.get(); }
    phone::Button* lockButton() const { return lockButton_.get(); }
    phone::Button* screenButton() const { return screenButton_.get(); }
    phone::Label* screenLabel() const { return screenLabel_.get(); }
    phone::View* mapSetView() const { return mapSetView_.get(); }
    phone::View* voiceSetView() const { return voiceSetView_.get(); }
    phone::View* voiceTypeView() const { return voiceTypeView_.get(); }
    phone::Label* voiceTypeDesLabel() const { return voiceTypeDesLabel_.get(); }
    // What a row tap opens: the option pickers (given the sheet's blocks) and the voice chooser.
    void openMapPicker();
    void openVoiceFrequencyPicker();
    void openVoiceTypeChooser();
    // The voice-source row shows the current pack's name again (after its chooser closed).
    void refreshVoiceTypeName();

private:
    void setUpSubviews();
    std::shared_ptr<phone::Button> makeToggle(const phone::Rect& frame, bool on, const char* onImage,
                                              const char* offImage, const char* title);
    std::shared_ptr<phone::Label> makeCaption(const phone::Button& button, const char* text);
    // A row of the sheet at `y`: its icon, title, arrow and bottom line go to the given members.
    std::shared_ptr<phone::View> makeRow(double y, const char* icon, const char* title,
                                         std::shared_ptr<phone::ImageView>& iconView, std::shared_ptr<phone::Label>& label,
                                         std::shared_ptr<phone::ImageView>& arrow, std::shared_ptr<phone::View>& line);

    unsigned long runningType_;
    bool small_;
    std::shared_ptr<phone::View> backgroundView_, contentView_;
    std::shared_ptr<phone::ImageView> bgView_;
    std::shared_ptr<phone::Button> closeButton_;
    std::shared_ptr<phone::Button> voiceButton_, suspendButton_, lockButton_, screenButton_;
    std::shared_ptr<phone::Label> voiceLabel_, suspendLabel_, lockLabel_, screenLabel_;
    std::shared_ptr<phone::View> mapSetView_, voiceSetView_, voiceTypeView_;
    std::shared_ptr<phone::ImageView> mapSetIcon_, voiceSetIcon_, voiceTypeIcon_;
    std::shared_ptr<phone::Label> mapSetLabel_, voiceSetLabel_, voiceTypeLabel_;
    std::shared_ptr<phone::Label> voiceTypeDesLabel_;
    std::shared_ptr<phone::ImageView> mapSetImage_, voiceSetImage_, voiceTypeImage_;
    std::shared_ptr<phone::View> mapLineView_, voiceLineView_, voiceTypeLineView_;
};
