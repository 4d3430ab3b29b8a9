#pragma once
// The new-version popup: a dimmed full-screen control with a white card (picture, "版本升级 <name>",
// the release notes, "立即升级"). Queued by the version check; priority 3. The card is never
// taller than the screen less its margins: longer notes scroll.
#include <memory>

#include "app/Foundation/ZRPopupQueue.h"
#include "phone/foundation/Json.h"
#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"
#include "phone/ui/ScrollView.h"

class ZRNewVersionTipsView : public phone::Control, public ZRPopupViewProtocal {
public:
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr double kCardWidth = 285;
    // The least room the card leaves above and below it on the screen.
    static constexpr double kScreenMargin = 40;

    // `versionInfo`: the version-check reply's "version" object ("versionName", "versionContent").
    explicit ZRNewVersionTipsView(const phone::Json& versionInfo);

    // NO while one of the key window's direct subviews is a new-version popup.
    static bool needToShow();

    unsigned long priority() const override { return 3; }
    unsigned popupOperations() const override { return OperationShow | OperationHide; }
    void show() override;
    void hide() override;
    // Opens the app's store page, then hides.
    void updateButtonClick();
    // Tells the popup queue first (the next queued popup shows), then leaves the window.
    void removeFromSuperview();

    const std::shared_ptr<phone::View>& containerView() const { return containerView_; }
    const std::shared_ptr<phone::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<phone::Label>& contentLabel() const { return contentLabel_; }
    // What holds the notes: as tall as they are, or the room the card has left, and then they scroll.
    const std::shared_ptr<phone::ScrollView>& notesView() const { return notesView_; }
    const std::shared_ptr<phone::Button>& updateButton() const { return updateButton_; }

private:
    std::shared_ptr<phone::View> containerView_;
    std::shared_ptr<phone::Label> titleLabel_, contentLabel_;
    std::shared_ptr<phone::ScrollView> notesView_;
    std::shared_ptr<phone::Button> updateButton_;
};
