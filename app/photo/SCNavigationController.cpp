/*
 * Roots a navigation stack at a camera screen and passes that screen's picture on to a delegate.
 * The delegate is looked up when a picture arrives, so it may be set after the camera is shown.
 */
#include "app/photo/SCNavigationController.h"

SCNavigationController::SCNavigationController()
    : phone::NavigationController(std::make_shared<SCCaptureCameraController>()) {
    camera_ = std::static_pointer_cast<SCCaptureCameraController>(viewControllers().front());
    setNavigationBarHidden(true);
}

void SCNavigationController::showCameraWithParentController(phone::ViewController& parent) {
    // The camera belongs to this controller and stores the block, so a strong pointer here would
    // keep both alive in a cycle.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    camera_->getImage = [weak](phone::ImagePtr image) {
        auto self = std::static_pointer_cast<SCNavigationController>(weak.lock());
        if (self && self->scNaigationDelegate) self->scNaigationDelegate->didTakePicture(*self, image);
    };
    parent.presentViewController(shared_from_this(), true);
}
