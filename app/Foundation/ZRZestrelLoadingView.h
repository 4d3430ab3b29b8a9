#pragma once
// The loading overlay: a full-screen dark layer with a turning ring, the logo with a colour
// sweeping across it, and a status line, shown while a longer task runs. Main thread only.
#include <memory>
#include <string>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRZestrelLoadingView : public phone::View {
public:
    static constexpr double kFadeSeconds = 0.3;

    // A search overlay sweeps a grey colour and shows its status in grey.
    ZRZestrelLoadingView(const std::string& status, bool isSearch);

    // Puts the overlay on the key window, fades it in, then starts the endless animations.
    void show();
    // Stops the animations, fades the overlay out and takes it away.
    void hide();

    phone::ImageView* circleView() const { return circleView_.get(); }
    phone::View* zestrelView() const { return zestrelView_.get(); }
    const std::shared_ptr<phone::Layer>& colorLayer() const { return colorLayer_; }
    phone::Label* statusLabel() const { return statusLabel_.get(); }

    void performLoadingAnimation();
    void stopLoadingAnimation();

private:
    std::shared_ptr<phone::ImageView> circleView_;
    std::shared_ptr<phone::View> zestrelView_;
    std::shared_ptr<phone::Layer> colorLayer_;
    std::shared_ptr<phone::Label> statusLabel_;
};
