#pragma once
// One friend in the companion picker and the friend alert: the avatar in a circle, the nickname
// under it, the tick mark at the avatar's upper right corner and a button over the whole cell
// (its tag is the friend's index in the list). Main thread only.
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRSelectUserView : public phone::View {
public:
    static constexpr const char* kUntickedImage = "game_friends_add_03.png";
    static constexpr const char* kTickedImage = "game_friends_add_06.png";

    explicit ZRSelectUserView(const phone::Rect& frame);

    std::shared_ptr<phone::ImageView> headerImageView;
    std::shared_ptr<phone::Label> nickNameLabel;
    std::shared_ptr<phone::ImageView> selectImageView;
    std::shared_ptr<phone::Button> selectBtn;
};
