/*
 * Builds and styles views for the account screens and handles results that several of them share,
 * in static functions that keep no state between calls. The add functions put what they build into
 * the view the caller passes in. wideButton leaves that to the caller, who also chooses the frame.
 * Tap actions are handed over as callbacks which the buttons then own, so what a callback captures
 * lives as long as its button. takePickedSquare also takes over the caller's picker pointer and
 * leaves it empty.
 */
#include "app/account/ZRAccountParts.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRReuseService.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRColorGradientView.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/account/ZRTopTipsView.h"
#include "app/stats/ZRRuleView.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ProgressHUD.h"

// Fits a request's failure handler as it stands: ZRCompleteInfoViewController1 passes it straight
// to its posts. Those show the HUD before they start, so without the dismiss here it would stay up
// after a failure.
void ZRAccountParts::showFailure(const phone::Error& error) {
    phone::ProgressHUD::dismiss();
    ZRTopTipsView::showWithTips(error.message, false);
}

void ZRAccountParts::showSignInFailure() {
    // Where the user's database refused the sign-in, its alert says why and what to do.
    if (ZRDataService::sharedService().takeToldRefusal()) return;
    ZRTopTipsView::showWithTips(kSignInFailedText, false);
}

std::shared_ptr<ZRExpandButton> ZRAccountParts::addBackButton(phone::View& root, std::function<void()> action) {
    auto back = std::make_shared<ZRExpandButton>(phone::Rect(12, 20, 30, 30));
    back->setImage(phone::imageNamed("navigation_back"));
    back->setExpandMargin(20);
    back->setAccessibilityLabel("返回");
    // The button holds the action, so a strong pointer to the screen captured in it would form a
    // cycle through the screen's view. It is called without a check, so it must not be empty.
    back->addAction(phone::ControlEventTouchUpInside, [action = std::move(action)](phone::Control&) { action(); });
    root.addSubview(back);
    return back;
}

std::shared_ptr<phone::Label> ZRAccountParts::addTitle(phone::View& root, double w, const std::string& text) {
    // Leaves 60 points free at both sides: at w = 375 the label runs from 60 to 315, clear of the
    // back button, which ends at 42.
    auto title = std::make_shared<phone::Label>(phone::Rect(60, 20, w - 120, 30));
    title->setTextAlignment(phone::TextAlignment::Center);
    title->setFont(phone::Font::boldSystemFont(18));
    title->setTextColor(ColorHelper::colorWithHexString("333333"));
    // With an empty text the label is still added and returned, so the caller can set the text
    // later.
    if (!text.empty()) title->setText(text);
    root.addSubview(title);
    return title;
}

std::shared_ptr<ZRExpandButton> ZRAccountParts::addTitleBar(phone::View& root, double w, const std::string& title,
                                                           double backExpandMargin, std::function<void()> action) {
    root.setBackgroundColor(ColorHelper::colorWithHexString("f5f5f7"));
    auto bar = std::make_shared<phone::View>(phone::Rect(0, 0, w, 64));
    bar->setBackgroundColor(phone::Color::white());
    root.addSubview(bar);
    auto label = std::make_shared<phone::Label>(phone::Rect((w - 100) / 2, 20, 100, 44));
    label->setTextAlignment(phone::TextAlignment::Center);
    label->setFont(phone::Font::systemFont(18));
    label->setTextColor(ColorHelper::colorWithHexString("48484d"));
    label->setText(title);
    bar->addSubview(label);
    // Centred on the same height as the title: 31 + 11 and 20 + 22 both give 42.
    auto back = std::make_shared<ZRExpandButton>(phone::Rect(15, 31, 22, 22));
    back->setImage(phone::imageNamed("navigation_back"));
    back->setAccessibilityLabel("返回");
    back->setExpandMargin(backExpandMargin);
    back->addAction(phone::ControlEventTouchUpInside, [action = std::move(action)](phone::Control&) { action(); });
    bar->addSubview(back);
    return back;
}

std::shared_ptr<phone::Button> ZRAccountParts::wideButton(const phone::Rect& frame, const std::string& title, double k,
                                                          std::function<void()> action) {
    auto button = std::make_shared<phone::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(phone::Color::white());
    button->titleLabel()->setFont(phone::Font::systemFont(17));
    button->setBackgroundColor(ColorHelper::colorWithHexString("37c6f0"));
    // Half the height when the frame is 46 * k high, which makes the ends round: at k = 1 the
    // radius is 23 for a height of 46. A caller with another height gets a different shape.
    button->layer()->setCornerRadius(23 * k);
    button->setClipsToBounds(true);
    button->addAction(phone::ControlEventTouchUpInside, [action = std::move(action)](phone::Control&) { action(); });
    return button;
}

void ZRAccountParts::styleRuler(ZRRuleView& ruler) {
    const phone::Color ink(34 / 255.0, 34 / 255.0, 34 / 255.0, 0.7);
    ruler.shortSymbolColor = phone::Color(34 / 255.0, 34 / 255.0, 34 / 255.0, 0.6);
    ruler.middleSymbolColor = ink;
    ruler.longSymbolColor = ink;
    ruler.textColor = ink;
    ruler.shortSymbolHeight = 14;
    ruler.middleSymbolHeight = 24;
    ruler.longSymbolHeight = 32;
    ruler.textFont = phone::Font::systemFont(12);
}

void ZRAccountParts::addRulerFades(phone::View& container, double w, double leftHeight, double rightHeight) {
    // Each fade covers half the width, and the two calls below mirror the alphas: opaque white at
    // the outer edge, clear at the middle, where the ruler stays readable.
    auto fade = [&](double x, double h, double fromAlpha, double toAlpha) {
        auto g = std::make_shared<ZRColorGradientView>(phone::Rect(x, 0, w / 2, h));
        g->setDirection(0);
        g->setColors({phone::Color::white(1, fromAlpha), phone::Color::white(1, toAlpha)});
        g->setLocations({0, 1});
        // The fades lie above the ruler, which has to be in the container before them, and would
        // otherwise take the drags meant for it.
        g->setUserInteractionEnabled(false);
        container.addSubview(g);
    };
    fade(0, leftHeight, 1, 0);
    fade(w / 2, rightHeight, 0, 1);
}

// The callbacks may run well after this returns, so a caller that reaches its screen from them
// should hold it weakly, as headBtnClick does.
void ZRAccountParts::showAvatarSourceSheet(std::function<void()> camera, std::function<void()> album) {
    auto sheet = std::make_shared<ZRActionSheet>();
    sheet->addAction(ZRAlertAction::actionWithTitle("拍照", 0, std::move(camera)));
    sheet->addAction(ZRAlertAction::actionWithTitle("从手机相册选择", 0, std::move(album)));
    sheet->show();
}

phone::ImagePtr ZRAccountParts::takePickedSquare(phone::ImagePickerController& picker, const phone::ImagePickerMediaInfo& info,
                                                 std::shared_ptr<phone::ImagePickerController>& held) {
    picker.dismissViewControllerAnimated(true);
    // Released once its own call has returned.
    auto keep = std::move(held);
    // Once held is empty, the screen's destructor can no longer clear this delegate, so it is
    // cleared here. Otherwise the picker could be left pointing at a destroyed screen.
    if (keep) keep->setDelegate(nullptr);
    // The picker is still running the delegate call that led here. The empty task holds a
    // reference until the main run loop reaches it, so the picker is not destroyed in the middle
    // of its own method.
    phone::RunLoop::main().post([keep] {});
    // Checked after the picker is closed and let go, so that an answer of another media type
    // closes it too.
    if (info.mediaType != phone::ImagePickerMediaInfo::kMediaTypeImage) return nullptr;
    phone::ImagePtr picked = info.editedImage ? info.editedImage : info.originalImage;
    return picked ? ZRReuseService::cutImage(picked) : nullptr;
}
