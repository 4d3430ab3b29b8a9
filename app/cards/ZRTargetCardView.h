#pragma once
// One weekly target as a tile of the target list: the card's picture and name on the tile
// colour, a square per target day (the week's punched days coloured), the achieved badge and the
// reminder icon. The list switches its settings and delete buttons in edit mode.
#include <cstdint>
#include <memory>
#include <vector>

#include "phone/ui/View.h"

class ZRCalendarCard;
class ZRCardTarget;
class ZRCustomCard;
namespace phone {
class Button;
class ImageView;
class Label;
}

class ZRTargetCardViewDelegate {
public:
    virtual ~ZRTargetCardViewDelegate() = default;
    // The tile's card: its calendar card, or its custom card when it has none.
    virtual void clickEntrCardSettingViewController(const std::shared_ptr<ZRCalendarCard>& card,
                                                    const std::shared_ptr<ZRCustomCard>& custom) {
        (void)card; (void)custom;
    }
};

class ZRTargetCardView : public phone::View {
public:
    explicit ZRTargetCardView(const phone::Rect& frame);

    ZRTargetCardViewDelegate* delegate = nullptr;  // not owned

    const std::shared_ptr<ZRCalendarCard>& calendaerCard() const { return calendaerCard_; }
    void setCalendaerCard(std::shared_ptr<ZRCalendarCard> card);
    const std::shared_ptr<ZRCustomCard>& customCard() const { return customCard_; }
    void setCustomCard(std::shared_ptr<ZRCustomCard> card);
    void setTargetCard(const std::shared_ptr<ZRCardTarget>& target);
    // Grey squares for the target's days, then coloured ones over the first of them. Squares
    // are added and never removed.
    void setAllDayNum(int64_t days);
    void setDayNum(int64_t days);
    void setTargetCardViewColorType(int64_t type) { (void)type; }
    void entrCardSettingAction();

    phone::Button* deleteBtn() const { return deleteBtn_.get(); }
    phone::Button* entrCardSetBtn() const { return entrCardSetBtn_.get(); }
    phone::ImageView* achieveBadge() const { return badge_.get(); }
    phone::ImageView* alarmIcon() const { return alarm_.get(); }
    const std::vector<std::shared_ptr<phone::View>>& squares() const { return squares_; }
    phone::Color tileColor() const { return tileColor_; }

    void layoutSubviews() override;

private:
    void showCard(const std::string& name, const std::string& icon, const std::shared_ptr<ZRCardTarget>& target);
    void addSquares(int64_t count, const phone::Color& colour);

    std::shared_ptr<ZRCalendarCard> calendaerCard_;
    std::shared_ptr<ZRCustomCard> customCard_;
    std::shared_ptr<phone::ImageView> badge_;
    std::shared_ptr<phone::View> content_;
    std::shared_ptr<phone::ImageView> alarm_;
    std::shared_ptr<phone::Button> deleteBtn_;
    std::shared_ptr<phone::ImageView> icon_;
    std::shared_ptr<phone::Label> nameLabel_;
    std::shared_ptr<phone::Button> entrCardSetBtn_;
    std::vector<std::shared_ptr<phone::View>> squares_;
    size_t colouredSquares_ = 0;
    phone::Color tileColor_;
};
