/*
 * Lays the pages out as sections of a sideways grid, one section per page. Drawing and taps both
 * find their entry through entryAt, so a tap chooses what the tile shows. The subclass supplies
 * the data through pages() and receives the tap in chose().
 */
#include "app/photo/ZRPagedChooserView.h"

#include "app/Category/DeviceHelper.h"
#include "app/photo/ZRStickerService.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

// The grid is not built here: setUpSubviews calls pages(), which is pure virtual and has no
// override to reach while this base is being constructed.
ZRPagedChooserView::ZRPagedChooserView(const phone::Rect& frame) : phone::View(frame) {}

// The grid is shared and may outlive this view, so it must not keep plain pointers back to it.
ZRPagedChooserView::~ZRPagedChooserView() {
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

void ZRPagedChooserView::setUpSubviews() {
    const double w = bounds().size.width, h = bounds().size.height;
    const double a = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 52 : 20;
    auto layout = std::make_shared<phone::CollectionViewFlowLayout>();
    // Makes four columns, three gaps and the two side insets (46) add up to exactly w, so each
    // section is one paging step wide. With w 375 and a 20, side is 67.25: 4 * 67.25 + 60 + 46 =
    // 375.
    const double side = (w - 3 * a - 46) / 4;
    layout->itemSize = phone::Size(side, side);
    layout->minimumLineSpacing = a;
    // With sideways scrolling this is the gap between the two tiles of a column; the line spacing
    // above is the gap between columns.
    layout->minimumInteritemSpacing = 10;
    layout->sectionInset = phone::EdgeInsets(17, 23, 17, 23);
    // Narrow screens give up 9 points between the rows and 10 below them, so two rows fit in 19
    // points less height.
    if (phone::Screen::main().bounds().size.width / 375 < 1) {
        layout->minimumInteritemSpacing = 1;
        layout->sectionInset.bottom = 7;
    }
    layout->scrollDirection = phone::CollectionViewScrollDirection::Horizontal;
    collectionView_ = std::make_shared<phone::CollectionView>(phone::Rect(0, 0, w, h), layout);
    collectionView_->setBackgroundColor(phone::Color(0, 0, 0, 0));
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setPagingEnabled(true);
    collectionView_->registerCellFactory(ZRFilterCollectionViewCell::kReuseIdentifier,
                                         [](const std::string&) { return std::make_shared<ZRFilterCollectionViewCell>(); });
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    addSubview(collectionView_);
    flagView_ = std::make_shared<ZRBeautifyPagesFlagView>(static_cast<long>(pages().size()), 4, 3);
    flagView_->setCenter(phone::Point(w - 15 - flagView_->bounds().size.width / 2, 8));
    addSubview(flagView_);
}

int ZRPagedChooserView::numberOfSectionsInCollectionView(phone::CollectionView&) { return static_cast<int>(pages().size()); }

// Every page shows eight cells even when it holds fewer entries: with five, mapped rows 5 to 7
// give nullptr. The pointer leads into pages() and is good only while that list stays unchanged.
const phone::Json* ZRPagedChooserView::entryAt(const phone::IndexPath& displayed) {
    auto mapped = ZRStickerService::indexPathChange(displayed);
    if (!mapped) return nullptr;
    const phone::Json& list = pages();
    if (mapped->section < 0 || mapped->section >= static_cast<int>(list.size())) return nullptr;
    const phone::Json& page = list[static_cast<size_t>(mapped->section)];
    if (mapped->row >= static_cast<int>(page.size())) return nullptr;
    return &page[static_cast<size_t>(mapped->row)];
}

phone::CollectionViewCellPtr ZRPagedChooserView::cellForItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRFilterCollectionViewCell>(
        cv.dequeueReusableCellWithReuseIdentifier(ZRFilterCollectionViewCell::kReuseIdentifier, p));
    const phone::Json* entry = entryAt(p);
    const std::string name = entry ? previewImageName(*entry) : std::string();
    // Picture, label and mark are set for empty places too, since a reused cell would otherwise
    // keep those of its earlier place.
    cell->imageView()->setImage(name.empty() ? nullptr : phone::imageNamed(name));
    cell->setAccessibilityLabel(name);
    cell->selectFlagView()->setHidden(!(entry && showsSelection(p)));
    return cell;
}

void ZRPagedChooserView::didSelectItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) {
    const phone::Json* entry = entryAt(p);
    if (!entry) return;  // an empty place of the last page
    // A copy, so the entry stays valid whatever chose() does to the pages or the grid.
    const phone::Json chosen = *entry;
    chose(cv, p, chosen);
}

void ZRPagedChooserView::followScroll() {
    if (flagView_ && collectionView_)
        flagView_->changeFlagWithPageWidth(collectionView_->bounds().size.width, collectionView_->contentOffset().x);
}
