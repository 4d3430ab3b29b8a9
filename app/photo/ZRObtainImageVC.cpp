/*
 * Builds both children when the view loads but puts only the camera screen in it; the album screen
 * is wired the same way and waits for a switch. Each child's tab closure calls replaceController
 * with currentVC as the one to leave. currentVC moves on only in the transition's completion.
 */
#include "app/photo/ZRObtainImageVC.h"

#include "app/photo/SCCaptureCameraController.h"
#include "app/photo/ZRObtainImageByPhoneVC.h"
#include "phone/foundation/FreedPages.h"
#include "phone/ui/Animation.h"

void ZRObtainImageVC::viewDidLoad() {
    // The children hold these closures and this object holds the children, so a strong pointer
    // would keep the whole group alive for good. getFinalImage is looked up when a picture
    // arrives, so it may be set after loading.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    auto finalImage = [weak](phone::ImagePtr image) {
        auto self = std::static_pointer_cast<ZRObtainImageVC>(weak.lock());
        if (self && self->getFinalImage) self->getFinalImage(image);
    };
    obtainImageByCameraVC = std::make_shared<SCCaptureCameraController>();
    obtainImageByCameraVC->getImage = finalImage;
    obtainImageByCameraVC->changeToPhone = [weak] {
        if (auto self = std::static_pointer_cast<ZRObtainImageVC>(weak.lock()))
            self->replaceController(self->currentVC, self->obainImageByPhoneVC);
    };
    // Copied into the children here and again below, so both have to be set before the view loads;
    // a later assignment on this object reaches neither child.
    obtainImageByCameraVC->shareRunningData = shareRunningData;
    obtainImageByCameraVC->calendarCard = calendarCard;
    addChildViewController(obtainImageByCameraVC);
    view()->insertSubviewAtIndex(obtainImageByCameraVC->view(), 0);
    obtainImageByCameraVC->didMoveToParentViewController(this);
    currentVC = obtainImageByCameraVC;

    obainImageByPhoneVC = std::make_shared<ZRObtainImageByPhoneVC>();
    obainImageByPhoneVC->shareRunningData = shareRunningData;
    obainImageByPhoneVC->calendarCard = calendarCard;
    obainImageByPhoneVC->getImage = finalImage;
    obainImageByPhoneVC->changeToCamera = [weak] {
        if (auto self = std::static_pointer_cast<ZRObtainImageVC>(weak.lock()))
            self->replaceController(self->currentVC, self->obtainImageByCameraVC);
    };
}

void ZRObtainImageVC::replaceController(const std::shared_ptr<phone::ViewController>& oldController,
                                        const std::shared_ptr<phone::ViewController>& newController) {
    if (!oldController || !newController || oldController == newController) return;
    addChildViewController(newController);
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    // Copies are needed because oldController refers to currentVC itself, which the completion
    // reassigns, and because the references may not last until the completion runs.
    auto from = oldController, to = newController;
    transitionFromViewController(from, to, 0, phone::AnimationOptionTransitionCrossDissolve, nullptr,
                                 [weak, from, to](bool finished) {
                                     auto self = std::static_pointer_cast<ZRObtainImageVC>(weak.lock());
                                     if (!self) return;
                                     if (finished) {
                                         to->didMoveToParentViewController(self.get());
                                         from->willMoveToParentViewController(nullptr);
                                         // Only the parent link goes: the member pointer still
                                         // owns the child, so switching back shows the same
                                         // object.
                                         from->removeFromParentViewController();
                                         self->currentVC = to;
                                         // The tab left has let go of its pictures (the camera's stopped
                                         // preview some 6 MB): glibc would keep their pages resident in
                                         // its heap under the other tab. Once per switch, 1 to 2 ms.
                                         phone::giveFreedPagesBack();
                                     } else {
                                         // Undoes the add above. currentVC still names the old
                                         // child, so the next tab tap starts from the right place.
                                         to->removeFromParentViewController();
                                     }
                                 });
}
