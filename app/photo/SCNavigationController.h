#pragma once
// The app's own camera as a screen of its own: a navigation controller presented from a parent
// screen with the camera at its root. The camera's picture, once through the beautify screen,
// comes back to the delegate. Main thread only.
#include <memory>

#include "app/photo/SCCaptureCameraController.h"
#include "phone/graphics/Image.h"
#include "phone/ui/NavigationController.h"

class SCNavigationController;

class SCNavigationControllerDelegate {
public:
    virtual ~SCNavigationControllerDelegate() = default;
    virtual void didTakePicture(SCNavigationController& navigationController, const phone::ImagePtr& image) {
        (void)navigationController;
        (void)image;
    }
};

class SCNavigationController : public phone::NavigationController {
public:
    SCNavigationController();

    SCNavigationControllerDelegate* scNaigationDelegate = nullptr;  // not retained
    // Presents the camera from `parent` (animated).
    void showCameraWithParentController(phone::ViewController& parent);
    SCCaptureCameraController* camera() const { return camera_.get(); }
    bool prefersStatusBarHidden() const override { return true; }

private:
    std::shared_ptr<SCCaptureCameraController> camera_;
};
