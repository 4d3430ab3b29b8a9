#pragma once
// The photos of one album as a grid of square thumbnails, four to a row, in the lower part of
// the album-and-crop screen, which hosts it, fills its list and receives its taps. One
// thumbnail at a time carries the selection mark: the first one of each new list.
#include <memory>
#include <vector>

#include "app/photo/TZAssetModel.h"
#include "app/photo/ZRAlbumPhotoCell.h"
#include "phone/ui/CollectionView.h"
#include "phone/ui/ViewController.h"

class ZRAlbumPhotoViewControllerDelegate {
public:
    virtual ~ZRAlbumPhotoViewControllerDelegate() = default;
    virtual void selectedAlbumPhotoViewCell(ZRAlbumPhotoCell& cell, const TZAssetModelPtr& asset) {
        (void)cell;
        (void)asset;
    }
};

class ZRAlbumPhotoViewController : public phone::ViewController,
                                   public phone::CollectionViewDataSource,
                                   public phone::CollectionViewDelegate {
public:
    static constexpr double kThumbnailWidth = 64;

    // Stores the list, marks its first photo, reloads the grid and scrolls it to the top.
    void setPhotoList(std::vector<TZAssetModelPtr> list);
    const std::vector<TZAssetModelPtr>& photoList() const { return photoList_; }
    ZRAlbumPhotoViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(ZRAlbumPhotoViewControllerDelegate* d) { delegate_ = d; }
    phone::CollectionView* photoCollectionView() const { return photoCollectionView_.get(); }
    const phone::IndexPath& selectedIndexPath() const { return selectedIndexPath_; }
    bool prefersStatusBarHidden() const override { return true; }

    int numberOfItemsInSection(phone::CollectionView&, int) override { return int(photoList_.size()); }
    phone::CollectionViewCellPtr cellForItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) override;
    std::optional<phone::Size> sizeForItemAtIndexPath(phone::CollectionView&, const phone::IndexPath&) override;
    std::optional<phone::EdgeInsets> insetForSectionAtIndex(phone::CollectionView&, int) override {
        return phone::EdgeInsets();
    }
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(phone::CollectionView&, int) override { return 1; }
    void didSelectItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    std::shared_ptr<phone::CollectionView> photoCollectionView_;
    phone::IndexPath selectedIndexPath_{0, 0};
    std::vector<TZAssetModelPtr> photoList_;
    ZRAlbumPhotoViewControllerDelegate* delegate_ = nullptr;
};
