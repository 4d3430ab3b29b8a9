#pragma once
// One card of the punch panel: the card's picture over its name on a coloured strip. All of
// it scales with the item's height (120 points is the reference), and it can glide to another
// frame frame by frame, its content following the size as it changes.
#include <cstdint>
#include <memory>

#include "phone/ui/View.h"

class ZRAnimateLabel;
class ZRCalendarCard;
class ZRCustomCard;
class ZRExpandButton;
class ZRPunchCardItemView;
namespace phone {
class DisplayLink;
class ImageView;
}

// Told about the item's taps and deletions; not owned by the item.
class ZRPunchCardItemViewDelegate {
public:
    virtual ~ZRPunchCardItemViewDelegate() = default;
    virtual void punchCardDidSelect(ZRPunchCardItemView& item) { (void)item; }
    virtual void addCustomCard() {}
    virtual void deleteCustomCard(const std::shared_ptr<ZRCustomCard>& card) { (void)card; }
};

class ZRPunchCardItemView : public phone::View {
public:
    enum Status : uint64_t { kNormal = 0, kCustom = 1, kPunched = 2, kPlain = 3 };
    static constexpr const char* kStripColor = "5fc6dc";
    static constexpr double kReferenceHeight = 120;

    explicit ZRPunchCardItemView(const phone::Rect& frame);
    ~ZRPunchCardItemView() override;

    ZRPunchCardItemViewDelegate* delegate = nullptr;

    uint64_t status() const { return status_; }
    // 0 and 1 take taps; 2 dims and marks the item; 3 shows it plainly. Other values are kept
    // and change no look.
    void setStatus(uint64_t status);

    const std::shared_ptr<ZRCalendarCard>& card() const { return card_; }
    void setCard(std::shared_ptr<ZRCalendarCard> card);
    const std::shared_ptr<ZRCustomCard>& customCard() const { return customCard_; }
    void setCustomCard(std::shared_ptr<ZRCustomCard> card);

    // Moves linearly (no easing) to `frame` in `duration` seconds on a display link, then
    // redraws the picture for the final size. A new call starts from the frame reached so far.
    // The link holds the item weakly, so a closed panel is freed mid-flight.
    void setAnimatedFrame(const phone::Rect& frame, double duration);
    bool isAnimating() const;

    void layoutSubviews() override;

    phone::ImageView* cardView() const { return cardView_.get(); }
    ZRAnimateLabel* titleLabel() const { return titleLabel_.get(); }
    phone::View* maskView() const { return maskView_.get(); }
    phone::ImageView* punchView() const { return punchView_.get(); }
    ZRExpandButton* deleteButton() const { return deleteButton_.get(); }

private:
    // Builds the parts for the item's size; the tap recogniser comes with the first status.
    void commonInit();
    void tap();
    void confirmDelete();
    void animateFrame();
    // The card's picture redrawn at twice the picture's size for the item's height.
    void redrawPicture();

    uint64_t status_ = 0;
    std::shared_ptr<ZRCalendarCard> card_;
    std::shared_ptr<ZRCustomCard> customCard_;
    std::shared_ptr<phone::ImageView> cardView_;
    std::shared_ptr<ZRAnimateLabel> titleLabel_;
    std::shared_ptr<phone::View> maskView_;
    std::shared_ptr<phone::ImageView> punchView_;
    std::shared_ptr<ZRExpandButton> deleteButton_;
    std::shared_ptr<phone::DisplayLink> displayLink_;
    double start_ = 0;
    double duration_ = 0;
    phone::Rect from_;
    phone::Rect to_;
};
