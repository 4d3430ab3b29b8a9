#pragma once
// What the sticker and frame choosers share: a horizontally paged grid of two rows of four
// preview tiles per page (each page read column by column), with page flags in the top-right
// corner that follow the grid when it comes to rest. A subclass says what the pages hold and
// what a tile shows, and handles a tap on a filled place.
#include <memory>

#include "app/photo/ZRBeautifyPagesFlagView.h"
#include "app/photo/ZRFilterCollectionViewCell.h"
#include "phone/foundation/Json.h"
#include "phone/ui/CollectionView.h"

class ZRPagedChooserView : public phone::View, public phone::CollectionViewDataSource, public phone::CollectionViewDelegate {
public:
    explicit ZRPagedChooserView(const phone::Rect& frame);
    ~ZRPagedChooserView() override;

    int numberOfSectionsInCollectionView(phone::CollectionView&) override;
    int numberOfItemsInSection(phone::CollectionView&, int) override { return 8; }
    phone::CollectionViewCellPtr cellForItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) override;
    void didSelectItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) override;
    void scrollViewDidEndDecelerating(phone::ScrollView&) override { followScroll(); }
    void scrollViewDidEndScrollingAnimation(phone::ScrollView&) override { followScroll(); }

    phone::CollectionView* collectionView() const { return collectionView_.get(); }
    ZRBeautifyPagesFlagView* flagView() const { return flagView_.get(); }
    // The template or frame shown at a displayed place; nullptr for an empty place.
    const phone::Json* entryAt(const phone::IndexPath& displayed);

protected:
    // Builds the grid and the flags; called by the subclass once its pages can be read.
    void setUpSubviews();
    virtual const phone::Json& pages() = 0;
    virtual std::string previewImageName(const phone::Json& entry) const = 0;
    virtual bool showsSelection(const phone::IndexPath&) const { return false; }
    virtual void chose(phone::CollectionView& cv, const phone::IndexPath& displayed, const phone::Json& entry) = 0;

private:
    void followScroll();
    std::shared_ptr<phone::CollectionView> collectionView_;
    std::shared_ptr<ZRBeautifyPagesFlagView> flagView_;
};
