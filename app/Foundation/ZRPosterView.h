#pragma once
// The empty-state poster that list and search screens show in place of content: a 131-point
// picture, a text and an optional button, filled by a poster type (0-9). Main thread only.
#include <memory>
#include <string>

#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRPosterViewDelegate {
public:
    virtual ~ZRPosterViewDelegate() = default;
    virtual void clickAddFriendsButtonShow() {}
};

class ZRPosterView : public phone::View {
public:
    static constexpr double kPictureSide = 131;

    // The poster at y, its text `textHeight` high; the button hidden.
    ZRPosterView(double y, double textHeight);

    // Stores the type and fills the poster: 0-7 picture and text (1 also the room for the
    // button), 8 picture, text and "创建自定义卡", 9 the button alone; any other type only
    // resets the height.
    void setPosterViewType(unsigned long type);
    unsigned long posterViewType() const { return type_; }
    void setPosterImage(phone::ImagePtr image);
    void setPosterText(const std::string& text);
    void showAddFriendBtn();
    void hiddenAddFriendBtn();

    // Not owned.
    void setDelegate(ZRPosterViewDelegate* delegate) { delegate_ = delegate; }
    ZRPosterViewDelegate* delegate() const { return delegate_; }

    phone::ImageView* posterImageView() const { return posterImageView_.get(); }
    phone::Label* posterTextLabel() const { return posterTextLabel_.get(); }
    phone::Button* addFriendBtn() const { return addFriendBtn_.get(); }
    double textHeight() const { return textHeight_; }

private:
    void setHeight(double height);

    std::shared_ptr<phone::ImageView> posterImageView_;
    std::shared_ptr<phone::Label> posterTextLabel_;
    std::shared_ptr<phone::Button> addFriendBtn_;
    double textHeight_;
    ZRPosterViewDelegate* delegate_ = nullptr;
    unsigned long type_ = 0;
};
