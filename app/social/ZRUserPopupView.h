#pragma once
// The card that shows another user over the current screen: head image, sex, nickname, age
// bracket, fans, the game-map station he has reached, his check-ins, a follow button and a like
// button. A follow change is shown and announced at once but sent only when the card closes (one
// request for the final state); a refused one puts the records back and announces them again.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Records/ZRSNSUser.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRUserPopupView : public phone::View {
public:
    static constexpr double kContentWidth = 280;
    static constexpr double kContentHeight = 295;
    static constexpr double kZoomSeconds = 0.3;
    static constexpr const char* kZoomKey = "scale-layer";
    static constexpr const char* kOfflineText = "网络有点问题哦…";
    static constexpr const char* kLikedTodayText = "一天只能给ta加油一次哦！";
    static constexpr const char* kNoNickName = "Velmora用户";

    // Full screen; builds the views and starts the zoom-in.
    ZRUserPopupView();

    // Fills the card from the user.
    void setSnUser(std::shared_ptr<ZRSNSUser> user);
    const std::shared_ptr<ZRSNSUser>& snUser() const { return snUser_; }
    // The opener's own record of the same user, kept in step with the relation and the like.
    void setOtherSnUser(std::shared_ptr<ZRSNSUser> user);
    const std::shared_ptr<ZRSNSUser>& otherSnUser() const { return otherSnUser_; }
    // Which notification the card posts (0 to 7, see ZRSNSNotifications.h); others post none.
    void setNotificationType(unsigned type) { notificationType_ = type; }
    unsigned notificationType() const { return notificationType_; }
    bool isClick() const { return isClick_; }

    // The opening road of every list: the progress HUD, the profile (the service's cache may
    // answer at once), then a card on `host` for it with `entry` as the opener's record.
    // Failures show their message in the toast once the HUD has gone; no profile only ends the HUD.
    static void showForUser(const std::shared_ptr<phone::View>& host, const std::shared_ptr<ZRSNSUser>& entry,
                            unsigned notificationType);

    // "00后" for no birthday; "80后", "85后", "90后", "95后" by the third and fourth digit; "80前"
    // for 1900 to 1979.
    static std::string transformTimeOfBirthday(const std::string& birthday);

    void attentionAction();
    void praiseBtnAction();
    void tapHandleHeader();
    void tapHandelnAction();

    // The follow button's three looks.
    void unFollowUser();
    void followUser();
    void mutualFollowUser();

    phone::View* contentView() const { return contentView_.get(); }
    phone::View* backgroundView() const { return dimView_.get(); }
    phone::ImageView* headerIV() const { return headerIV_.get(); }
    phone::ImageView* sexIV() const { return sexIV_.get(); }
    phone::Label* nickNameLab() const { return nickNameLab_.get(); }
    phone::Button* timeLab() const { return timeLab_.get(); }
    phone::Label* fansNumLab() const { return fansNumLab_.get(); }
    phone::ImageView* positionIV() const { return positionIV_.get(); }
    phone::Label* siteLab() const { return siteLab_.get(); }
    phone::Label* punchCardNumLab() const { return punchCardNumLab_.get(); }
    phone::Button* attentionBtn() const { return attentionBtn_.get(); }
    phone::Button* praiseBtn() const { return praiseBtn_.get(); }

private:
    void upLoadUI();
    void loadDataWithForSnUser(ZRSNSUser& user);
    void likedLook();
    void postChange();
    void addZoomInAnimationWithView(phone::View& view);
    void addZoomOutAnimationWithView(phone::View& view);
    void animationDidStop();

    std::shared_ptr<ZRSNSUser> snUser_, otherSnUser_;
    unsigned notificationType_ = 0;
    bool isClick_ = false;
    bool closing_ = false;
    // The relation as the card opened, to put back when the server refuses the change.
    int64_t openedStatus_ = 0, openedOtherStatus_ = 0, openedFans_ = 0;

    std::shared_ptr<phone::View> dimView_, contentView_;
    std::shared_ptr<phone::ImageView> backImageView_, headerIV_, sexIV_, positionIV_, punchIV_;
    std::shared_ptr<phone::Label> nickNameLab_, fansNumLab_, siteLab_, punchCardNumLab_;
    std::shared_ptr<phone::View> divider_;
    std::shared_ptr<phone::Button> timeLab_, attentionBtn_, praiseBtn_;
};
