#pragma once
// One punched card of the calendar as a large card over the dimmed screen: the day's value, a
// comparison line, the card's picture and an encouragement, with buttons to share the card as a
// picture, to take a photo for it, to open the statistics, the daily step target (walking card)
// and the run's detail (run card). A popup: the home screen queues it, the energy popup presents
// it directly. Set `card` before the view loads.
#include <memory>
#include <string>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "app/cards/ZRDimmedCardViewController.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/graphics/Color.h"
#include "phone/graphics/Image.h"

class ZRCalendarCard;
namespace phone {
class Button;
class ImageView;
class Label;
class View;
}  // namespace phone

class ZRCardDetailViewController : public ZRDimmedCardViewController {
public:
    // The card's kind, tested in this order: walking, run, weight, custom, any other.
    enum class Kind { Walk, Run, Weight, Custom, Other };
    static constexpr const char* kNoDistanceText = "手机掉水里了？";
    static constexpr const char* kWalkTodayTip = "打卡成功后，打开app可以获取能量哦";
    static constexpr const char* kPermissionText = "请在设置中打开相机相册权限~";

    ZRCardDetailViewController();
    // Makes this the screen that the energy popup's "分享卡片" opens (at launch).
    static void installInEnergyView();
    ~ZRCardDetailViewController() override;

    std::shared_ptr<ZRCalendarCard> card;

    static Kind kindOfCard(const ZRCalendarCard& card);
    // What the kind decides (colours as hex texts).
    static const char* cardColorHex(Kind kind);
    static const char* bandColorHex(Kind kind);
    static int32_t statisticalTypeOfKind(Kind kind);
    static const char* shareEventOfKind(Kind kind);
    // The texts of the headline and the comparison line, for the screen and the share picture.
    static std::string headlineText(const ZRCalendarCard& card);
    static std::string comparisonText(const ZRCalendarCard& card);
    // The picture's size factor on the screen (false) or the share picture (true).
    static double pictureFactor(const ZRCalendarCard& card, bool sharePicture);

    void viewDidLoad() override;

    // The share picture, made on first use and kept.
    phone::ImagePtr screenshot();

    // The buttons' actions.
    void share();
    void takePhoto();
    void openStatistics();
    void openStepSetting();
    void showRunResult();

    phone::Label* titleLabel() const { return titleLabel_.get(); }
    phone::Label* desLabel() const { return desLabel_.get(); }
    phone::Label* encourageLabel() const { return encourageLabel_.get(); }
    phone::Label* tipLabel() const { return tipLabel_.get(); }
    phone::ImageView* pictureView() const { return pictureView_.get(); }
    phone::Button* shareButton() const { return shareButton_.get(); }
    phone::Button* runDetailButton() const { return runDetailButton_.get(); }
    // The buttons under the card, left to right: camera, statistics, and settings for a walk.
    const std::vector<std::shared_ptr<phone::Button>>& bottomButtons() const { return bottomButtons_; }

private:
    void enterPhotoOrCamera();
    void presentRunResult(const std::shared_ptr<ZRCalendarCard>& withCard);
    phone::NavigationController* detailNavigation() const;

    std::shared_ptr<phone::ImageView> pictureView_;
    std::shared_ptr<phone::Label> titleLabel_, desLabel_, encourageLabel_, tipLabel_;
    std::shared_ptr<phone::Button> shareButton_, runDetailButton_;
    std::vector<std::shared_ptr<phone::Button>> bottomButtons_;
    phone::ImagePtr screenshot_;
    ZRObserverGuard guard_;
};
