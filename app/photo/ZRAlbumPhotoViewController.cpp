/*
 * Shows a list of photos as a grid and reports the tapped one to the delegate together with its
 * cell. `setPhotoList` is the way in: it replaces the list and resets the mark and the scroll
 * position. `selectedIndexPath_` is the one record of the choice; cells get their mark from it
 * when they are handed out, and a tap updates the cells on screen directly. Thumbnails are
 * requested after the cell is returned, and the item identifier stored in the cell decides whether
 * a result still belongs there.
 */
#include "app/photo/ZRAlbumPhotoViewController.h"

#include "app/photo/TZImageManager.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/Logger.h"

void ZRAlbumPhotoViewController::viewDidLoad() {
    view()->setBackgroundColor(phone::Color(1, 1, 1, 1));
    const double v = view()->bounds().size.width;
    auto layout = std::make_shared<phone::CollectionViewFlowLayout>();
    layout->itemSize = phone::Size(v / 4 - 1, v / 4 - 1);
    layout->minimumInteritemSpacing = 0;
    layout->minimumLineSpacing = 1;
    layout->sectionInset = phone::EdgeInsets(0, 0, 9, 0);
    selectedIndexPath_ = phone::IndexPath(0, 0);
    photoCollectionView_ = std::make_shared<phone::CollectionView>(view()->bounds(), layout);
    photoCollectionView_->setBackgroundColor(phone::Color(0, 0, 0, 1));
    photoCollectionView_->setAutoresizingMask(phone::AutoresizingFlexibleWidth | phone::AutoresizingFlexibleHeight);
    photoCollectionView_->setDataSource(this);
    photoCollectionView_->setDelegate(this);
    photoCollectionView_->registerCellFactory(ZRAlbumPhotoCell::kReuseIdentifier,
                                              [](const std::string&) { return std::make_shared<ZRAlbumPhotoCell>(); });
    view()->addSubview(photoCollectionView_);
}

void ZRAlbumPhotoViewController::viewWillDisappear(bool animated) {
    phone::ViewController::viewWillDisappear(animated);
    selectedIndexPath_ = phone::IndexPath(0, 0);
}

void ZRAlbumPhotoViewController::setPhotoList(std::vector<TZAssetModelPtr> list) {
    photoList_ = std::move(list);
    // A new list starts with its first photo marked: the row last tapped belongs to the old one.
    selectedIndexPath_ = phone::IndexPath(0, 0);
    // Asking for the view makes it load if it has not yet, and `viewDidLoad` creates the grid used
    // in the next lines. This lets the list be set before the screen is shown.
    view();
    photoCollectionView_->reloadData();
    // The top of the content lies at minus the top inset: with an inset of 20 the offset is -20,
    // not 0.
    photoCollectionView_->setContentOffset(phone::Point(0, -photoCollectionView_->contentInset().top), false);
}

// Worked out from the present width, so the cells follow a resized view. At 375 the edge is 92.75,
// and four cells with three 1-point gaps take 374.
std::optional<phone::Size> ZRAlbumPhotoViewController::sizeForItemAtIndexPath(phone::CollectionView&, const phone::IndexPath&) {
    const double v = view()->bounds().size.width;
    return phone::Size(v / 4 - 1, v / 4 - 1);
}

phone::CollectionViewCellPtr ZRAlbumPhotoViewController::cellForItemAtIndexPath(phone::CollectionView& cv,
                                                                                const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRAlbumPhotoCell>(
        cv.dequeueReusableCellWithReuseIdentifier(ZRAlbumPhotoCell::kReuseIdentifier, p));
    // Set before any early return, since a recycled cell may still carry the mark of its former
    // row.
    cell->selectedIV()->setHidden(!(p.row == selectedIndexPath_.row && p.section == selectedIndexPath_.section));
    if (p.row < 0 || size_t(p.row) >= photoList_.size()) return cell;
    TZAssetModelPtr model = photoList_[size_t(p.row)];
    const std::string id = model->asset ? model->asset->localIdentifier : std::string();
    // The cell already shows this photo, so a reload neither blanks it nor requests it again.
    if (cell->representedAssetIdentifier == id && cell->photoImageView()->image()) return cell;
    if (cell->requestID) phone::PhotoImageManager::defaultManager().cancelImageRequest(cell->requestID);
    // The identifier is stored before the request is queued, because both checks below compare
    // against it.
    cell->representedAssetIdentifier = id;
    cell->photoImageView()->setImage(nullptr);
    std::weak_ptr<ZRAlbumPhotoCell> weakCell = cell;
    // The request waits for a later turn of the main queue. A cell that has gone to another item
    // by then fails the check, so no request is made for a photo that has already scrolled past.
    // Both callbacks hold the cell weakly and do not prolong its life.
    phone::DispatchQueue::main().async([weakCell, model, id] {
        auto c = weakCell.lock();
        if (!c || c->representedAssetIdentifier != id) return;
        c->requestID = TZImageManager::manager().getPhotoWithAsset(
            model->asset, kThumbnailWidth, [weakCell, id](phone::ImagePtr photo, const phone::PhotoImageInfo&, bool) {
                // A cell reused for another row keeps that row's picture.
                auto cell = weakCell.lock();
                if (cell && cell->representedAssetIdentifier == id) cell->photoImageView()->setImage(photo);
            });
    });
    return cell;
}

// Clears the mark on the visible cells and sets it on the tapped one. Cells off screen need
// nothing, as they get their mark when they are next handed out. The delegate is told only if the
// tapped cell can be found and the row lies within the list.
void ZRAlbumPhotoViewController::didSelectItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) {
    selectedIndexPath_ = p;
    for (auto& c : cv.visibleCells())
        if (auto* cell = dynamic_cast<ZRAlbumPhotoCell*>(c.get())) cell->selectedIV()->setHidden(true);
    auto tapped = std::dynamic_pointer_cast<ZRAlbumPhotoCell>(cv.cellForItemAtIndexPath(p));
    if (tapped) tapped->selectedIV()->setHidden(false);
    phone::Logger::shared().debug(std::to_string(p.row));
    if (delegate_ && tapped && p.row >= 0 && size_t(p.row) < photoList_.size())
        delegate_->selectedAlbumPhotoViewCell(*tapped, photoList_[size_t(p.row)]);
}
