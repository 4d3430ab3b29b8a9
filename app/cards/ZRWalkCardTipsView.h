#pragma once
// A picture of tips about the walking card over the dimmed screen; any tap closes it.
#include <memory>

#include "phone/ui/Control.h"

namespace phone {
class ImageView;
}

class ZRWalkCardTipsView : public phone::Control {
public:
    ZRWalkCardTipsView();
    void show();
    void hide();
    phone::ImageView* pictureView() const { return picture_.get(); }

private:
    std::shared_ptr<phone::ImageView> picture_;
    bool closing_ = false;
};
