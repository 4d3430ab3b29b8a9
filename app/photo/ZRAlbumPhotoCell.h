#pragma once
// A photo of the album photo grid: the thumbnail filling the cell and the selection mark of the
// chosen photo in its top-right corner. The cell remembers which item it shows, so that a
// thumbnail that arrives after the cell went to another row is dropped.
#include <cstdint>
#include <memory>
#include <string>

#include "phone/ui/CollectionView.h"
#include "phone/ui/ImageView.h"

class ZRAlbumPhotoCell : public phone::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "albumPhotoCell";
    explicit ZRAlbumPhotoCell(const phone::Rect& frame = phone::Rect(0, 0, 92.75, 92.75));

    phone::ImageView* photoImageView() const { return photoImageView_.get(); }
    phone::ImageView* selectedIV() const { return selectedIV_.get(); }

    // The item the cell shows now and its thumbnail request (cancelled when the cell moves on).
    std::string representedAssetIdentifier;
    int32_t requestID = 0;

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<phone::ImageView> photoImageView_, selectedIV_;
};
