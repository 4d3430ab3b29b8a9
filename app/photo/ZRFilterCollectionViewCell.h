#pragma once
// The preview tile of the filter and frame choosers: the picture fills the cell, which clips to
// rounded corners of radius 5; the selection mark (an orange ring) shows on the chosen one.
#include <memory>

#include "phone/ui/CollectionView.h"
#include "phone/ui/ImageView.h"

class ZRFilterCollectionViewCell : public phone::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZRFilterCollectionViewCell";
    explicit ZRFilterCollectionViewCell(const phone::Rect& frame = phone::Rect(0, 0, 54, 54));

    phone::ImageView* imageView() const { return imageView_.get(); }
    phone::View* selectFlagView() const { return selectFlagView_.get(); }
    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    std::shared_ptr<phone::ImageView> imageView_;
    std::shared_ptr<phone::View> selectFlagView_;
};
