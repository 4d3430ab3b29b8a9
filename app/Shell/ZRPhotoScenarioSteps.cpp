/*
 * Registers three script steps that share one static delegate: the first presents the picker with
 * it, and the second checks the picture it has received. The third step is independent of it and
 * polls the screen in front. A step reports failure by throwing ScenarioFailure.
 */
#include "app/Shell/ZRPhotoScenarioSteps.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/photo/TZImagePickerController.h"
#include "app/photo/ZRBeautifyImageViewController.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ScenarioRunner.h"
#include "phone/ui/Window.h"

namespace {

// What the picker of the script handed over.
struct ScenarioPickerCatcher : TZImagePickerControllerDelegate {
    // Stays null until the picker delivers a picture, which is how expect-picked tells that
    // nothing was handed over.
    phone::ImagePtr picked;
    bool cancelled = false;
    void imagePickerController(TZImagePickerController&, const phone::ImagePtr& image) override { picked = image; }
    void imagePickerControllerDidCancel(TZImagePickerController&) override { cancelled = true; }
};

// The picker gets a plain pointer to this object and outlives the step that presents it, so the
// catcher must be static.
ScenarioPickerCatcher& scenarioPickerCatcher() {
    static ScenarioPickerCatcher catcher;
    return catcher;
}

// The screen in front: presented screens first, then the top of a navigation stack.
phone::ViewController* photoStepsFrontScreen() {
    phone::Window* w = phone::Window::keyWindow();
    phone::ViewController* vc = w ? w->rootViewController().get() : nullptr;
    // Each pass goes down one level, at most 32. A navigation controller that presents another
    // leads first to the second controller, then to its top screen. Presented screens are tested
    // first because they cover the stack.
    for (int depth = 0; vc && depth < 32; ++depth) {
        if (phone::ViewController* presented = vc->presentedViewController()) {
            vc = presented;
        } else if (auto* nav = dynamic_cast<phone::NavigationController*>(vc); nav && nav->topViewController()) {
            vc = nav->topViewController();
        } else {
            break;
        }
    }
    return vc;
}

}  // namespace

void installPhotoScenarioSteps() {
    using Args = std::vector<std::string>;
    phone::ScenarioRunner::addStep("photo-picker", [](phone::ScenarioRunner&, const Args& a) {
        if (!a.empty()) throw phone::ScenarioFailure("photo-picker takes no arguments");
        phone::Window* window = phone::Window::keyWindow();
        phone::ViewController* front = window ? window->rootViewController().get() : nullptr;
        while (front && front->presentedViewController()) front = front->presentedViewController();
        // Only presented screens are followed here, not navigation stacks, so the presenter may be
        // a navigation controller itself.
        if (!front) throw phone::ScenarioFailure("no screen to present the picker from");
        // Clears the result of an earlier run in place; otherwise expect-picked could pass on an
        // old picture. The address handed to the picker stays the same.
        scenarioPickerCatcher() = ScenarioPickerCatcher();
        front->presentViewController(std::make_shared<TZImagePickerController>(1, &scenarioPickerCatcher()), true);
    });
    phone::ScenarioRunner::addStep("expect-picked", [](phone::ScenarioRunner&, const Args& a) {
        if (a.size() != 2) throw phone::ScenarioFailure("expect-picked WIDTH HEIGHT");
        // Rounded to whole pixels, so 749.6 asks for 750; the comparison below is then exact. This
        // step does not run the loop, so the picture must have arrived before it.
        const int w = int(std::lround(phone::ScenarioRunner::numberArgument(a[0])));
        const int h = int(std::lround(phone::ScenarioRunner::numberArgument(a[1])));
        const phone::ImagePtr& picked = scenarioPickerCatcher().picked;
        if (!picked) throw phone::ScenarioFailure("the picker handed over no picture");
        if (picked->pixelWidth() != w || picked->pixelHeight() != h)
            throw phone::ScenarioFailure("the picture is " + std::to_string(picked->pixelWidth()) + " × " +
                                         std::to_string(picked->pixelHeight()));
    });
    phone::ScenarioRunner::addStep("wait-beautify", [](phone::ScenarioRunner& runner, const Args& a) {
        if (a.size() > 1) throw phone::ScenarioFailure("usage: wait-beautify [SECONDS]");
        // Looks up the front screen afresh on each call. Any other screen in front counts as not
        // busy, so the wait then ends at once.
        auto busy = [] {
            auto* screen = dynamic_cast<ZRBeautifyImageViewController*>(photoStepsFrontScreen());
            return screen && screen->pendingBeautifyRequests() > 0;
        };
        if (!phone::RunLoop::main().runUntil([&] { return !busy(); }, 60))
            throw phone::ScenarioFailure("the beautify screen is still working after 60 s");
        runner.wait(a.empty() ? 1.5 : phone::ScenarioRunner::numberArgument(a[0]));
    });
}
