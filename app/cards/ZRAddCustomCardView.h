#pragma once
// The custom card panel of the punch panel's search: the user names a new card, picks its
// picture and unit on two carousels and whether it becomes a common card; saving has the card
// service create it and hands it to the delegate, which opens the value entry for it.
#include <memory>
#include <string>
#include <vector>

#include "phone/foundation/Json.h"
#include "phone/ui/Carousel.h"
#include "phone/ui/TextField.h"

class ZRAddCustomCardDelegate;
class ZRExpandButton;
namespace phone {
class Button;
class ImageView;
class Label;
}

class ZRAddCustomCardView : public phone::View,
                            public phone::CarouselDataSource,
                            public phone::CarouselDelegate,
                            public phone::TextFieldDelegate {
public:
    static constexpr double kAnimationSeconds = 0.3;

    // Made with std::make_shared with the opener's bounds.
    explicit ZRAddCustomCardView(const phone::Rect& frame);
    ~ZRAddCustomCardView() override;

    ZRAddCustomCardDelegate* delegate = nullptr;  // not owned
    std::string cardName;
    std::shared_ptr<phone::View> parentView() const { return parentView_.lock(); }
    void setParentView(const std::shared_ptr<phone::View>& v) { parentView_ = v; }

    const std::vector<std::string>& dataSource() const { return dataSource_; }
    const std::vector<std::string>& units() const { return units_; }

    void startAnimation();
    void back();
    void save();
    void commonButtonClick();
    bool reachLengthLimit() const;
    // The request: "card_name", "icon", "unit", "is_common".
    phone::Json cardParams() const;

    // Placement of an item `offset` items from the centre of a carousel of `count` items.
    static phone::CarouselItemTransform itemTransform(double offset, int count, double itemWidth, double spacing,
                                                      double smallestScale);

    bool shouldChangeCharactersInRange(phone::TextField&, phone::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(phone::TextField&) override;
    int numberOfItemsInCarousel(phone::Carousel& carousel) override;
    std::shared_ptr<phone::View> viewForItemAtIndex(phone::Carousel& carousel, int index, std::shared_ptr<phone::View> reusing) override;
    std::optional<phone::CarouselItemTransform> itemTransformForOffset(phone::Carousel& carousel, double offset,
                                                                      const phone::CarouselItemTransform& base) override;
    std::optional<double> alphaForItemWithOffset(phone::Carousel& carousel, double offset) override;
    double valueForOption(phone::Carousel& carousel, phone::CarouselOption option, double defaultValue) override;

    phone::TextField* nameField() const { return nameField_.get(); }
    phone::Carousel* pictureCarousel() const { return pictureCarousel_.get(); }
    phone::Carousel* unitCarousel() const { return unitCarousel_.get(); }
    phone::Button* commonButton() const { return commonButton_.get(); }
    phone::Button* saveButton() const { return saveButton_.get(); }

private:
    bool isPictureCarousel(const phone::Carousel& c) const { return &c == pictureCarousel_.get(); }

    std::weak_ptr<phone::View> parentView_;
    std::vector<std::string> dataSource_;
    std::vector<std::shared_ptr<phone::ImageView>> itemViews_;
    std::vector<std::string> units_{"分钟", "个", "米", "次"};
    std::vector<std::shared_ptr<phone::Label>> unitViews_;
    std::shared_ptr<ZRExpandButton> backButton_;
    std::shared_ptr<phone::TextField> nameField_;
    std::shared_ptr<phone::Carousel> pictureCarousel_;
    std::shared_ptr<phone::Carousel> unitCarousel_;
    std::shared_ptr<phone::Button> commonButton_;
    std::shared_ptr<phone::Button> saveButton_;
    bool saving_ = false;
};
