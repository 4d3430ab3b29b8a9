/*
 * Runs the picking flow as a navigation stack with the album list at its root and the camera
 * roll's grid pushed on top once the library may be read. Until then a tip label stands in and a
 * repeating timer polls the permission. The preview width goes to the shared image manager and the
 * picking flags to user defaults, so those copies reach beyond this picker. The list takes its
 * flags from the enclosing picker and reads the albums within the call, while covers reach the
 * cells later. Callbacks that can outlive their screen hold weak pointers and do nothing once it
 * is gone.
 */
#include "app/photo/TZImagePickerController.h"

#include <algorithm>

#include "app/Category/ZRTextFormat.h"
#include "app/photo/TZImageManager.h"
#include "app/photo/TZPhotoPickerController.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/BarButtonItem.h"
#include "phone/ui/NavigationItem.h"
#include "phone/ui/Screen.h"
#include "phone/ui/SpinnerView.h"
#include "phone/ui/Window.h"

TZImagePickerController::TZImagePickerController(int count, TZImagePickerControllerDelegate* delegate)
    : phone::NavigationController(std::make_shared<TZAlbumPickerController>()) {
    // A count below 1 becomes 9 (0 and -3 both give 9, 1 stays 1); there is no upper limit here.
    maxImagesCount = count < 1 ? 9 : count;
    pickerDelegate = delegate;
    // These setters also overwrite the stored flags, so a caller's own choice must be set after
    // construction, and before the view loads, because an already authorized picker fetches the
    // camera roll there.
    setAllowPickingVideo(true);
    setAllowPickingImage(true);
    // Resets a setting on the shared manager: a value set before a picker is constructed is lost.
    TZImageManager::manager().shouldFixOrientation = false;
    setPhotoPreviewMaxWidth(kDefaultPreviewWidth);
}

TZImagePickerController::~TZImagePickerController() {
    // The timer's callback holds only a weak pointer, so this object can be destroyed while the
    // timer is still scheduled.
    if (authorizationTimer_) authorizationTimer_->invalidate();
}

void TZImagePickerController::setAllowPickingVideo(bool allow) {
    allowPickingVideo_ = allow;
    // Stored as the text "1" or "0", so readers must compare strings. This controller itself uses
    // the member.
    phone::UserDefaults::standard().setString(kAllowPickingVideoKey, allow ? "1" : "0");
}

void TZImagePickerController::setAllowPickingImage(bool allow) {
    allowPickingImage_ = allow;
    phone::UserDefaults::standard().setString(kAllowPickingImageKey, allow ? "1" : "0");
}

void TZImagePickerController::setPhotoPreviewMaxWidth(double width) {
    // Keeps the width within 500 to 800: 300 becomes 500, 600 stays, 1000 becomes 800. The manager
    // receives the clamped value.
    photoPreviewMaxWidth_ = std::clamp(width, 500.0, 800.0);
    TZImageManager::manager().photoPreviewMaxWidth = photoPreviewMaxWidth_;
}

void TZImagePickerController::viewDidLoad() {
    phone::NavigationController::viewDidLoad();
    view()->setBackgroundColor(phone::Color(1, 1, 1, 1));
    if (TZImageManager::manager().authorizationStatusAuthorized()) {
        openCameraRoll();
        return;
    }
    const double w = view()->bounds().size.width;
    tipLabel_ = std::make_shared<phone::Label>(phone::Rect(8, 120, w - 16, 60));
    tipLabel_->setTextAlignment(phone::TextAlignment::Center);
    tipLabel_->setNumberOfLines(0);
    tipLabel_->setFont(phone::Font::systemFont(16));
    tipLabel_->setTextColor(phone::Color(0, 0, 0, 1));
    tipLabel_->setText("请在系统设置中允许Zestrel访问你的手机相册");
    view()->addSubview(tipLabel_);
    // Never asked yet: the question comes now, as the first look at the library brings it.
    auto& library = phone::PhotoLibrary::shared();
    // The answer is ignored on purpose: the timer below notices a grant, whether it comes from
    // this question or later from the system settings.
    if (library.authorizationStatus() == phone::PhotoAuthorizationStatus::NotDetermined)
        library.requestAuthorization([](phone::PhotoAuthorizationStatus) {});
    // A strong capture would form a cycle, since the controller owns the timer and the timer owns
    // its callback.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    authorizationTimer_ = phone::Timer::scheduled(kAuthorizationCheckSeconds, true, [weak](phone::Timer&) {
        if (auto s = std::static_pointer_cast<TZImagePickerController>(weak.lock())) s->checkAuthorization();
    });
}

void TZImagePickerController::checkAuthorization() {
    if (!TZImageManager::manager().authorizationStatusAuthorized()) return;
    // Stopped before the grid is pushed, as another tick would push a second one.
    if (authorizationTimer_) authorizationTimer_->invalidate();
    authorizationTimer_.reset();
    if (tipLabel_) tipLabel_->removeFromSuperview();
    tipLabel_.reset();
    openCameraRoll();
}

void TZImagePickerController::openCameraRoll() {
    // The bare `this` relies on the manager calling back before it returns; a deferred callback
    // would need a weak pointer like the timer's.
    TZImageManager::manager().getCameraRollAlbum(allowPickingVideo_, allowPickingImage_, [this](TZAlbumModelPtr album) {
        auto grid = std::make_shared<TZPhotoPickerController>();
        grid->model = std::move(album);
        pushViewController(grid, false);
    });
}

void TZImagePickerController::pushViewController(std::shared_ptr<phone::ViewController> vc, bool animated) {
    if (!vc) return;
    // The back button belongs to the screen being covered, so it is set on the current top before
    // the push makes `vc` the top.
    if (!viewControllers().empty()) {
        vc->setAutomaticallyAdjustsScrollViewInsets(false);
        if (auto* top = topViewController())
            top->navigationItem()->setBackBarButtonItem(
                std::make_shared<phone::BarButtonItem>("返回", phone::BarButtonItemStyle::Plain, nullptr));
    }
    phone::NavigationController::pushViewController(std::move(vc), animated);
}

void TZImagePickerController::showProgressHUD() {
    phone::Window* window = phone::Window::keyWindow();
    if (!window) return;
    // Built at the first show and reused afterwards. The spinner spans x 40 to 80 and y 15 to 55,
    // centred in the 120-wide box and ending where the text begins.
    if (!hud_) {
        hud_ = std::make_shared<phone::View>(phone::Rect(0, 0, 120, 90));
        hud_->setBackgroundColor(phone::Color(0.25, 0.25, 0.25, 0.7));
        hud_->layer()->setCornerRadius(8);
        hud_->setClipsToBounds(true);
        auto spinner = std::make_shared<phone::SpinnerView>(12, 2.5);
        spinner->setFrame(phone::Rect(40, 15, 40, 40));
        spinner->startAnimating();
        hud_->addSubview(spinner);
        auto text = std::make_shared<phone::Label>(phone::Rect(0, 55, 120, 25));
        text->setText("正在处理...");
        text->setFont(phone::Font::systemFont(15));
        text->setTextColor(phone::Color(1, 1, 1, 1));
        text->setTextAlignment(phone::TextAlignment::Center);
        hud_->addSubview(text);
    }
    const phone::Rect b = view()->bounds();
    hud_->setCenter(phone::Point(b.midX(), b.midY()));
    window->addSubview(hud_);
    // Ties the timeout to this showing. Show, hide, show takes the counter from 0 to 1, 2, 3; the
    // first timeout holds 1, finds 3 and leaves the second showing alone.
    const uint64_t generation = ++hudGeneration_;
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    phone::DispatchQueue::main().after(timeout, [weak, generation] {
        auto s = std::static_pointer_cast<TZImagePickerController>(weak.lock());
        if (s && s->hudGeneration_ == generation) s->hideProgressHUD();
    });
}

void TZImagePickerController::hideProgressHUD() {
    // Counting up here as well makes a pending timeout lapse after an early hide.
    ++hudGeneration_;
    if (hud_) hud_->removeFromSuperview();
}

// --- the album list ---

TZAlbumCell::TZAlbumCell() : phone::TableViewCell(kReuseIdentifier) {
    posterImageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 70, 70));
    posterImageView_->setContentMode(phone::ContentMode::ScaleAspectFill);
    posterImageView_->setClipsToBounds(true);
    contentView()->addSubview(posterImageView_);
    titleLable_ = std::make_shared<phone::Label>(phone::Rect(80, 0, 200, 70));
    titleLable_->setFont(phone::Font::boldSystemFont(17));
    titleLable_->setTextColor(phone::Color(0, 0, 0, 1));
    contentView()->addSubview(titleLable_);
    setAccessoryType(phone::TableViewCellAccessoryType::DisclosureIndicator);
}

void TZAlbumCell::setModel(TZAlbumModelPtr model) {
    model_ = std::move(model);
    // Cells are reused, so the previous album's cover must go before the new one arrives.
    posterImageView_->setImage(nullptr);
    if (!model_) {
        titleLable_->setText("");
        return;
    }
    titleLable_->setText(zrTextFormat("%s  (%ld)", model_->name.c_str(), long(model_->count)));
    std::weak_ptr<phone::View> weak = weak_from_this();
    // Remembers which album the cover was requested for: if the cell has moved on to another model
    // by then, the late picture is dropped.
    const TZAlbumModelPtr shown = model_;
    TZImageManager::manager().getPostImageWithAlbumModel(model_, [weak, shown](phone::ImagePtr cover) {
        auto cell = std::static_pointer_cast<TZAlbumCell>(weak.lock());
        if (cell && cell->model_ == shown) cell->posterImageView_->setImage(cover);
    });
}

void TZAlbumCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width;
    // The title starts at 80 and leaves 10 free at the right: a width of 320 gives 230. Below 90
    // the width stays 0 instead of turning negative.
    titleLable_->setFrame(phone::Rect(80, 0, std::max(0.0, w - 90), 70));
}

TZImagePickerController* TZAlbumPickerController::picker() const {
    // Null when there is no navigation controller or it is of another type; each caller has its
    // own answer to that.
    return dynamic_cast<TZImagePickerController*>(navigationController());
}

void TZAlbumPickerController::viewDidLoad() {
    view()->setBackgroundColor(phone::Color(1, 1, 1, 1));
    setTitle("照片");
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    navigationItem()->setRightBarButtonItems({std::make_shared<phone::BarButtonItem>(
        "取消", phone::BarButtonItemStyle::Plain, [weak](phone::BarButtonItem&) {
            if (auto s = std::static_pointer_cast<TZAlbumPickerController>(weak.lock())) s->cancel();
        })});
    const phone::Rect b = view()->bounds();
    // Under the translucent bar: the navigation controller insets the table down to the bar.
    tableView_ = std::make_shared<phone::TableView>(phone::Rect(0, 0, b.size.width, b.size.height));
    tableView_->setRowHeight(kRowHeight);
    tableView_->registerCellFactory(TZAlbumCell::kReuseIdentifier, [](const std::string&) { return std::make_shared<TZAlbumCell>(); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
}

void TZAlbumPickerController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    // Loading here and not in viewDidLoad refreshes the albums at every appearance.
    configTableView();
}

void TZAlbumPickerController::configTableView() {
    TZImagePickerController* nav = picker();
    const bool video = nav ? nav->allowPickingVideo() : true;
    const bool image = nav ? nav->allowPickingImage() : true;
    // The reload below needs the new array already in place, which holds because the completion
    // runs inside this call.
    TZImageManager::manager().getAllAlbums(video, image, [this](std::vector<TZAlbumModelPtr> albums) { albumArr_ = std::move(albums); });
    if (tableView_) tableView_->reloadData();
}

phone::TableViewCellPtr TZAlbumPickerController::cellForRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) {
    // The static cast depends on the factory registered under this identifier making TZAlbumCell
    // objects.
    auto cell = std::static_pointer_cast<TZAlbumCell>(tv.dequeueReusableCellWithIdentifier(TZAlbumCell::kReuseIdentifier, p));
    if (p.row >= 0 && size_t(p.row) < albumArr_.size()) cell->setModel(albumArr_[size_t(p.row)]);
    return cell;
}

void TZAlbumPickerController::didSelectRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) {
    tv.deselectRowAtIndexPath(p, true);
    if (p.row < 0 || size_t(p.row) >= albumArr_.size()) return;
    auto grid = std::make_shared<TZPhotoPickerController>();
    grid->model = albumArr_[size_t(p.row)];
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    grid->backButtonClickHandle = [weak](const TZAlbumModelPtr&) {
        // Back on the list, the albums are read again (their counts may have changed).
        if (auto s = std::static_pointer_cast<TZAlbumPickerController>(weak.lock())) s->configTableView();
    };
    // Inside a picker the push goes through its own pushViewController, which sets the back button
    // and insets; any other navigation controller pushes plainly.
    if (TZImagePickerController* nav = picker()) nav->pushViewController(grid, true);
    else if (auto* plain = navigationController()) plain->pushViewController(grid, true);
}

void TZAlbumPickerController::cancel() {
    TZImagePickerController* nav = picker();
    if (!nav) return;
    // Dismissing may release the last other reference to the picker, yet its delegate and handler
    // are still read afterwards. Both are told if both are set, the delegate first.
    auto hold = nav->shared_from_this();
    nav->dismissViewControllerAnimated(true);
    if (nav->pickerDelegate) nav->pickerDelegate->imagePickerControllerDidCancel(*nav);
    if (nav->imagePickerControllerDidCancelHandle) nav->imagePickerControllerDidCancelHandle();
}
