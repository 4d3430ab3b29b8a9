/*
 * Shows `albumGroups` as a table under a bar bearing the current album's name, and leaves by
 * popping itself off the navigation stack. Choosing a row passes the album to the delegate and
 * then pops, while the back button pops without telling the delegate anything. Covers are
 * delivered through a callback and are matched to their cell by row number.
 */
#include "app/photo/ZRAlbumsViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "app/photo/TZImageManager.h"
#include "app/photo/ZRAlbumCell.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

void ZRAlbumsViewController::viewDidLoad() {
    const phone::Rect s = phone::Screen::main().bounds();
    const phone::Rect v = view()->bounds();
    navView_ = std::make_shared<ZRNavigationView>(phone::Rect(0, 0, s.size.width, 64), "",
                                                  ColorHelper::colorWithHexString("ffffff", 0.6f), nullptr);
    navView_->leftBarBtn()->setImage(phone::imageNamed("revise_back"));
    // The button is owned by a view of this screen, so its action holds the screen weakly to avoid
    // a cycle.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    navView_->leftBarBtn()->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control& sender) {
        if (auto self = std::static_pointer_cast<ZRAlbumsViewController>(weak.lock()))
            self->backBtnClick(static_cast<phone::Button&>(sender));
    });
    navView_->backImageView()->setBackgroundColor(phone::Color(0, 0, 0, 1));
    view()->insertSubviewAtIndex(navView_, 1);

    phone::Font font = phone::Font::systemFont(18);
    // The button is made as wide as its text so that the arrow can sit right beside the name.
    // `albumName` is read here as the view loads, so it has to be set before that.
    double titleWidth = StringHelper::textSizeWithFont(albumName, font).width;
    titleButton_ = std::make_shared<phone::Button>(phone::Rect(0, 0, titleWidth, 20));
    titleButton_->titleLabel()->setFont(font);
    titleButton_->setTitleColor(phone::Color(1, 1, 1, 1));
    titleButton_->setTitle(albumName);
    // The bar starts at the origin, so its centre in the parent's coordinates is also the middle
    // of its own area.
    titleButton_->setCenter(navView_->center());
    navView_->addSubview(titleButton_);
    // Placed from the button's final frame, so the button has to be centred first. On a 375-point
    // bar a name 80 wide ends at 227.5, and the arrow starts at 233.5.
    auto arrow = std::make_shared<phone::ImageView>(phone::Rect(titleButton_->frame().maxX() + 6, 0, 14, 8));
    arrow->setImage(phone::imageNamed("album_arrow_up"));
    arrow->setCenter(phone::Point(arrow->center().x, titleButton_->center().y));
    arrow_ = arrow;
    navView_->addSubview(arrow_);

    albumTableView_ = std::make_shared<phone::TableView>(phone::Rect(0, 64, v.size.width, v.size.height - 64));
    albumTableView_->setSeparatorColor(ColorHelper::rgbColorWithRed(226, 226, 226));
    albumTableView_->setBackgroundColor(ColorHelper::rgbColorWithRed(246, 246, 246));
    albumTableView_->registerCellFactory(ZRAlbumCell::kReuseIdentifier, [](const std::string&) {
        return std::make_shared<ZRAlbumCell>();
    });
    albumTableView_->setDataSource(this);
    albumTableView_->setDelegate(this);
    view()->addSubview(albumTableView_);
}

phone::TableViewCellPtr ZRAlbumsViewController::cellForRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRAlbumCell>(tv.dequeueReusableCellWithIdentifier(ZRAlbumCell::kReuseIdentifier, p));
    // A row outside the list gets the cell as it is, without touching `albumGroups`.
    if (p.row < 0 || size_t(p.row) >= albumGroups.size()) return cell;
    const TZAlbumModelPtr& album = albumGroups[size_t(p.row)];
    cell->albumsNameLab()->setText(album->name);
    cell->photoNumLab()->setText(zrTextFormat("%ld张", long(album->count)));
    // The old cover is removed only when the cell moves to another row. Reloading the same row
    // keeps the picture until a new one arrives, which avoids a blank flash.
    if (cell->representedRow != p.row) cell->headerImageView()->setImage(nullptr);
    // Stored before the cover is requested, so that a delivery made during the call already finds
    // the right row.
    cell->representedRow = p.row;
    std::weak_ptr<ZRAlbumCell> weakCell = cell;
    const int row = p.row;
    // Every delivery replaces the cover: first the quick one, then the sharp one.
    TZImageManager::manager().getPostImageWithAlbumModel(album, [weakCell, row](phone::ImagePtr image) {
        auto c = weakCell.lock();
        if (c && c->representedRow == row) c->headerImageView()->setImage(image);
    });
    return cell;
}

void ZRAlbumsViewController::didSelectRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) {
    tv.deselectRowAtIndexPath(p, true);
    if (p.row >= 0 && size_t(p.row) < albumGroups.size() && delegate) {
        // Holding its own pointer keeps the album and its name valid during the call, even if the
        // delegate replaces `albumGroups`.
        const TZAlbumModelPtr album = albumGroups[size_t(p.row)];
        delegate->selectedAlbumGroup(album, album->name);
    }
    // The screen closes even when there is no delegate or the row is out of range.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZRAlbumsViewController::backBtnClick(phone::Button&) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(false);
}
