#pragma once
// A row of the add-cards list: the card's name (with " (自定义)" for a custom card) and a plus
// icon that turns into a tick once the card is chosen.
#include <memory>

#include "phone/ui/TableViewCell.h"

namespace phone {
class ImageView;
class Label;
}

class ZRNormalCardTableViewCell : public phone::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ZRNormalCardTableViewCell";
    ZRNormalCardTableViewCell();

    phone::Label* cardNameLabel() const { return cardNameLabel_.get(); }
    phone::ImageView* addIcon() const { return addIcon_.get(); }
    phone::ImageView* addedIcon() const { return addedIcon_.get(); }
    void setIsCustomCard(bool custom);
    void setTicked(bool ticked);
    void layoutSubviews() override;

private:
    std::shared_ptr<phone::Label> cardNameLabel_;
    std::shared_ptr<phone::Label> customLabel_;
    std::shared_ptr<phone::ImageView> addIcon_, addedIcon_;
};
