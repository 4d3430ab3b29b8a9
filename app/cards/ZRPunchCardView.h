#pragma once
// The punch panel over the home screen, where every check-in begins: it blurs the screen and
// fans three round buttons out of the GO button (record weight, run, exercise punch), with two
// small ones bottom left (run settings, add the step card). The exercise button opens the
// common-card grid in the panel. The panel stores nothing: every check-in leaves it as
// kZRAddCanlendarCardNotification.
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "phone/foundation/NotificationCenter.h"
#include "phone/graphics/AttributedString.h"
#include "phone/ui/View.h"

class ZRCalendarCard;
class ZRPunchCardCollectionView;
class ZRWeightView;
namespace phone {
class Button;
class VisualEffectView;
}

class ZRPunchCardView : public phone::View {
public:
    static constexpr double kButtonWidth = 63;
    static constexpr double kButtonHeight = 67;
    static constexpr double kButtonSpacing = 97;
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.3;

    // Made with std::make_shared; starts observing the weight panel's notifications.
    ZRPunchCardView(const phone::Rect& frame, std::vector<std::shared_ptr<ZRCalendarCard>> selectedCards,
                    const phone::Rect& startCardFrame, const phone::Rect& emptyCardFrame);
    ~ZRPunchCardView() override;

    // 0: the month list, the buttons fan upwards; 1: the week list, downwards.
    uint64_t animateDirection = 0;
    // The GO button's centre, in the coordinates of the view that shows the panel.
    phone::Point punchButtonCenter;

    const std::vector<std::shared_ptr<ZRCalendarCard>>& selectedCards() const { return selectedCards_; }
    phone::Rect startCardFrame() const { return startCardFrame_; }
    phone::Size cardSize() const { return startCardFrame_.size; }
    phone::Rect emptyCardFrame() const { return emptyCardFrame_; }
    phone::VisualEffectView* blurView() const { return blurView_.get(); }

    void showInView(phone::View& view);
    // The run button's picture and title by the stored run type.
    void reloadPunchCardViewUI();
    // The closing animation; the panel removes itself at its end.
    void hide();
    // The quiet close after a weight record: 0.3 s, then a 0.3 s fade, then removal.
    void cancel();

    // What the weight panel's record block does: posts the weight card with its new result,
    // deletes a reached target, then closes the panel.
    void recordWeight(double kilograms);
    // The weight card with a new result of that weight, posted as a check-in; a reached target
    // is deleted after it. Also the record of the details screen's weight entry.
    static void postWeightRecord(double kilograms);
    ZRWeightView* weightView() const { return weightView_.get(); }

    // The pages and buttons, for tests and the gallery.
    phone::View* maskView() const { return maskView_.get(); }
    phone::View* containerView() const { return containerView_.get(); }
    phone::Button* weightButton() const { return weightButton_.get(); }
    phone::Button* runButton() const { return runButton_.get(); }
    phone::Button* punchButton() const { return punchButton_.get(); }
    phone::Button* weightLabel() const { return weightLabel_.get(); }
    phone::Button* runLabel() const { return runLabel_.get(); }
    phone::Button* punchLabel() const { return punchLabel_.get(); }
    phone::Button* runSettingButton() const { return runSettingButton_.get(); }
    phone::Button* runSettingLabel() const { return runSettingLabel_.get(); }
    phone::Button* walkButton() const { return walkButton_.get(); }
    phone::Button* walkLabel() const { return walkLabel_.get(); }
    ZRPunchCardCollectionView* collectionView() const { return collectionView_.get(); }

private:
    std::shared_ptr<phone::Button> makeActionButton();
    std::shared_ptr<phone::Button> makeLabel(const std::string& title, double fontSize, phone::TextAlignment alignment);
    std::shared_ptr<phone::Button> makeSmallButton(const std::string& image);
    void buildFan();
    void weightButtonClick();
    void runButtonClick();
    void punchButtonClick();
    void walkButtonClick();
    void runSettingButtonClick();
    // Fades the whole panel out in 0.3 s, then runs `then` and removes it.
    void fadeOutThen(std::function<void()> then);
    bool walkCardHidden() const;

    std::vector<std::shared_ptr<ZRCalendarCard>> selectedCards_;
    phone::Rect startCardFrame_;
    phone::Rect emptyCardFrame_;
    std::shared_ptr<phone::VisualEffectView> blurView_;
    std::shared_ptr<phone::View> maskView_;
    std::shared_ptr<phone::View> containerView_;
    std::shared_ptr<phone::Button> weightButton_, runButton_, punchButton_;
    std::shared_ptr<phone::Button> weightLabel_, runLabel_, punchLabel_;
    std::shared_ptr<phone::Button> runSettingButton_, runSettingLabel_, walkButton_, walkLabel_;
    std::shared_ptr<ZRPunchCardCollectionView> collectionView_;
    std::shared_ptr<ZRWeightView> weightView_;
    std::vector<phone::ObserverToken> observers_;
    bool closing_ = false;
};
