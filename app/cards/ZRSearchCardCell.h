#pragma once
// One result of the search panel: the card's name in white on a clear row.
#include <memory>

#include "phone/ui/TableViewCell.h"

namespace phone {
class Label;
}

class ZRSearchCardCell : public phone::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ZRSearchCardCell";
    ZRSearchCardCell();
    phone::Label* cardNameLabel() const { return cardNameLabel_.get(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<phone::Label> cardNameLabel_;
};
