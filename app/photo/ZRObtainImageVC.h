#pragma once
// Where a check-in or run picture starts: hosts the camera screen (shown first) and the
// album-and-crop screen as children and shows one at a time; each child's tab switches to the
// other, and both lead through the beautify screen to a finished picture. A child switched out
// keeps its state. Main thread only.
#include <functional>
#include <memory>
#include <optional>

#include "app/Records/ZRShareRunningData.h"
#include "app/Records/ZRCalendarCard.h"
#include "phone/graphics/Image.h"
#include "phone/ui/ViewController.h"

class ZRObtainImageByPhoneVC;
class SCCaptureCameraController;

class ZRObtainImageVC : public phone::ViewController {
public:
    std::optional<ZRShareRunningData> shareRunningData;
    std::shared_ptr<ZRCalendarCard> calendarCard;
    std::function<void(phone::ImagePtr)> getFinalImage;

    std::shared_ptr<ZRObtainImageByPhoneVC> obainImageByPhoneVC;
    std::shared_ptr<SCCaptureCameraController> obtainImageByCameraVC;
    std::shared_ptr<phone::ViewController> currentVC;

    bool prefersStatusBarHidden() const override { return true; }
    void replaceController(const std::shared_ptr<phone::ViewController>& oldController,
                           const std::shared_ptr<phone::ViewController>& newController);

protected:
    void viewDidLoad() override;
};
