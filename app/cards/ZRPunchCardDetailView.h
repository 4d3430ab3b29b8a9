#pragma once
// The value entry of a check-in: the chosen card enlarged at the top, a numeric keypad from the
// bottom, a line saying what the value means (calories and a food for a catalogue card, hours
// or kilometres for a custom card) and the punch button, which records the value on the card,
// flies it into the day list's free slot and posts kZRAddCanlendarCardNotification.
#include <memory>
#include <string>
#include <vector>

#include "phone/ui/View.h"

class ZRCalendarCard;
class ZRExpandButton;
class ZRPunchCardItemView;
class ZRPunchCardKeyboardView;
class ZRPunchCardView;
namespace phone {
class Button;
class Label;
}

class ZRPunchCardDetailView : public phone::View {
public:
    static constexpr int kDeleteTag = 10;
    static constexpr double kAnimationSeconds = 0.3;
    static constexpr const char* kPrompt = "请输入运动数值";

    explicit ZRPunchCardDetailView(const phone::Rect& frame);
    ~ZRPunchCardDetailView() override = default;

    std::shared_ptr<ZRCalendarCard> card;
    // The enlarged card, shown plainly (status 3); made by the opener.
    std::shared_ptr<ZRPunchCardItemView> itemView;
    // The free slot of the day list in the punch panel's coordinates; zero for none.
    phone::Rect emptyCardFrame;

    std::shared_ptr<phone::View> parentView() const { return parentView_.lock(); }
    void setParentView(const std::shared_ptr<phone::View>& v) { parentView_ = v; }
    std::shared_ptr<ZRPunchCardView> rootView() const { return rootView_.lock(); }
    void setRootView(const std::shared_ptr<ZRPunchCardView>& v) { rootView_ = v; }

    // From the grid: the card flies from where it was tapped to its enlarged place.
    void startFadeAnimation();
    // From the search panel: the card is in place already.
    virtual void startAnimation();
    virtual void back();
    virtual void punch();
    // A key: a digit ("0".."9") or the delete key (tag 10).
    void buttonClick(phone::Button& key);
    void updateLabel();

    // The value typed so far: decimal digits, "0" when none.
    const std::string& value() const { return value_; }
    // The line under the value for `value` typed on `card` (empty value "0" gives the prompt).
    static std::string descriptionFor(const ZRCalendarCard& card, const std::string& value);
    // At most 4 digits in minutes, 5 otherwise; "0" is replaced by the first digit.
    static std::string valueAfterKey(const std::string& value, const std::string& unit, const std::string& key);

    ZRExpandButton* backButton() const { return backButton_.get(); }
    ZRPunchCardKeyboardView* keyboardView() const { return keyboard_.get(); }
    phone::Button* punchButton() const { return punchButton_.get(); }
    phone::Button* key(const std::string& title) const;
    phone::Label* countLabel() const { return countLabel_.get(); }
    phone::Label* unitLabel() const { return unitLabel_.get(); }
    phone::Label* descriptionLabel() const { return descriptionLabel_.get(); }
    phone::Rect originFrame() const { return originFrame_; }
    double keyboardHeight() const { return keyboardHeight_; }

protected:
    // Records the value on the card (its result, and calories for a catalogue card) once;
    // false when there is nothing to punch or it was punched already.
    bool recordPunch();
    bool isPunched() const { return punched_; }

private:
    phone::Rect enlargedFrame() const;
    void finishPunch();

    std::weak_ptr<phone::View> parentView_;
    std::weak_ptr<ZRPunchCardView> rootView_;
    std::shared_ptr<ZRExpandButton> backButton_;
    std::shared_ptr<ZRPunchCardKeyboardView> keyboard_;
    std::shared_ptr<phone::Button> punchButton_;
    std::vector<std::shared_ptr<phone::Button>> keys_;
    std::shared_ptr<phone::Label> countLabel_;
    std::shared_ptr<phone::Label> unitLabel_;
    std::shared_ptr<phone::Label> descriptionLabel_;
    phone::Rect originFrame_;
    double keyboardHeight_ = 0;
    std::string value_ = "0";
    bool punched_ = false;
};
