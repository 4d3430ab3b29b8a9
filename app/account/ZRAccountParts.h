#pragma once
// The pieces the account screens share: the back button and title of the login and profile
// screens, the white title bar of the settings screens, the wide blue button, the look of the
// profile rulers and their fading ends, the avatar's source sheet and picked image, and the
// failure tip of their requests. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "phone/graphics/Image.h"
#include "phone/media/ImagePickerController.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"

class ZRExpandButton;
class ZRRuleView;
namespace phone {
struct Error;
}

struct ZRAccountParts {
    // The request failed: the progress HUD goes and the error's message shows as a top tip.
    static void showFailure(const phone::Error& error);
    // The reply signed the user in but the sign-in did not go through: "登录失败，请重试" as a top
    // tip, unless the user's database refused it and said why.
    static constexpr const char* kSignInFailedText = "登录失败，请重试";
    static void showSignInFailure();

    // The "navigation_back" arrow at the top left of `root`.
    static std::shared_ptr<ZRExpandButton> addBackButton(phone::View& root, std::function<void()> action);
    // The bold dark title centred between the top corners of `root` (screen width `w`).
    static std::shared_ptr<phone::Label> addTitle(phone::View& root, double w, const std::string& text);
    // The settings screens' white 64-point bar with its title and back arrow, on the light-grey
    // screen; answers the back arrow.
    static std::shared_ptr<ZRExpandButton> addTitleBar(phone::View& root, double w, const std::string& title,
                                                       double backExpandMargin, std::function<void()> action);
    // The rounded blue button of the profile steps (`k` the screen width over 375).
    static std::shared_ptr<phone::Button> wideButton(const phone::Rect& frame, const std::string& title, double k,
                                                     std::function<void()> action);

    // The marks, numbers and their colours of the profile rulers.
    static void styleRuler(ZRRuleView& ruler);
    // The white fades over the left and right halves of a ruler of width `w` in `container`.
    static void addRulerFades(phone::View& container, double w, double leftHeight, double rightHeight);

    // "拍照" / "从手机相册选择".
    static void showAvatarSourceSheet(std::function<void()> camera, std::function<void()> album);
    // The picker's answer: the picker closed and let go (once its own call has returned), and the
    // picked image (the edited one when there is one) cut square; nullptr for anything else.
    static phone::ImagePtr takePickedSquare(phone::ImagePickerController& picker, const phone::ImagePickerMediaInfo& info,
                                            std::shared_ptr<phone::ImagePickerController>& held);
};
