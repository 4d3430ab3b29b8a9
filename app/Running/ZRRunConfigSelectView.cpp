/*
 * Shows the options in a table, marks the stored one and turns a tap into a stored setting.
 * setDataArray fills the table, cellForRowAtIndexPath marks the row that chosenIndex names and
 * remembers it, and chooseRow calls the block, stores the index, moves the mark and schedules
 * dismiss. Since chosenIndex looks at the blocks, the one that applies must be set before the rows
 * are drawn.
 */
#include "app/Running/ZRRunConfigSelectView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Running/ZRRunConfigSelectCell.h"
#include "app/Services/ZRRunConfigService.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Touch.h"
#include "phone/ui/Window.h"

ZRRunConfigSelectView::ZRRunConfigSelectView(const phone::Rect& frame, const std::string& titleName) : phone::View(frame) {
    initUI(titleName);
}

ZRRunConfigSelectView::~ZRRunConfigSelectView() {
    // The delayed close in chooseRow captures a raw this through guard_, so the guard is ended
    // before the members go.
    guard_.end();
    // The table was given this as a raw pointer and is shared, so it could outlive the page; both
    // pointers are cleared.
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
}

void ZRRunConfigSelectView::initUI(const std::string& title) {
    setBackgroundColor(ColorHelper::rgbColorWithRed(240, 240, 240));
    backView_ = std::make_shared<phone::View>(phone::Rect(0, 0, bounds().width(), kBarHeight));
    backView_->setBackgroundColor(phone::Color::white());
    addSubview(backView_);
    auto arrow = phone::imageNamed("btn_fh");
    // If the picture is missing, a 12 by 20 size stands in, which still gives a button 36 wide to
    // tap.
    const phone::Size as = arrow ? arrow->size() : phone::Size(12, 20);
    backButton_ = std::make_shared<phone::Button>(phone::Rect(10, (kBarHeight - 44) / 2, as.width + 24, 44));
    backButton_->setImage(arrow);
    backButton_->setAccessibilityLabel("返回");
    backButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { dismiss(); });
    backView_->addSubview(backButton_);
    backLabel_ = std::make_shared<phone::Label>();
    backLabel_->setText(title);
    backLabel_->setFont(FontHelper::customFontOfSize(18));
    backLabel_->setTextColor(ColorHelper::rgbColorWithRed(87, 94, 107));
    backLabel_->sizeToFit();
    backLabel_->setCenter(phone::Point(bounds().width() / 2, kBarHeight / 2));
    addSubview(backLabel_);
    // The height stays zero until setDataArray supplies the options.
    table_ = std::make_shared<phone::TableView>(phone::Rect(0, backLabel_->frame().maxY() + 30, bounds().width(), 0));
    table_->setBackgroundColor(phone::Color::white());
    table_->setScrollEnabled(false);
    table_->setSeparatorColor(ColorHelper::rgbColorWithRed(240, 240, 240));
    table_->registerCellFactory(ZRRunConfigSelectCell::kReuseIdentifier,
                                [](const std::string& id) { return std::make_shared<ZRRunConfigSelectCell>(id); });
    table_->setDataSource(this);
    table_->setDelegate(this);
    addSubview(table_);
}

void ZRRunConfigSelectView::setDataArray(std::vector<std::string> options) {
    options_ = std::move(options);
    // Three options give 3 * 54 = 162. Later calls replace the rows but keep this height.
    if (!heightFixed_) {
        heightFixed_ = true;
        phone::Rect f = table_->phone::View::frame();
        f.size.height = kRowHeight * double(options_.size());
        table_->setFrame(f);
    }
    table_->reloadData();
}

void ZRRunConfigSelectView::pop() {
    // shared_from_this needs the page to be owned by a shared_ptr already; with no key window
    // nothing is shown.
    if (auto* window = phone::Window::keyWindow()) window->addSubview(shared_from_this());
}

void ZRRunConfigSelectView::dismiss() {
    // An embedded page neither fades nor removes itself, and without a dismissBlock the call does
    // nothing.
    if (isRunSettingVC) {
        if (dismissBlock) dismissBlock();
        return;
    }
    // The animation holds the page weakly, so it does not prolong the page's life; both callbacks
    // check that it still exists.
    std::weak_ptr<phone::View> weak = weak_from_this();
    phone::animateWithDuration(kDismissSeconds, [weak] {
        if (auto self = weak.lock()) self->setAlpha(0);
    }, [weak](bool) {
        if (auto self = weak.lock()) self->removeFromSuperview();
    });
}

int64_t ZRRunConfigSelectView::chosenIndex() const {
    auto& config = ZRRunConfigService::sharedService();
    // The map block wins if both are set, and a map type never stored counts as row 0. The -1
    // below matches no row, since rows start at 0.
    if (changeMapTypeBlock) return config.mapTypeIndex().value_or(0);
    if (changeVoiceBlock) return config.voiceFrequencyIndex();
    return -1;
}

int ZRRunConfigSelectView::numberOfRowsInSection(phone::TableView&, int) { return int(options_.size()); }

phone::TableViewCellPtr ZRRunConfigSelectView::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) {
    // The static cast relies on the factory registered under this identifier in initUI, which
    // makes this cell type.
    auto cell = std::static_pointer_cast<ZRRunConfigSelectCell>(
        table.dequeueReusableCellWithIdentifier(ZRRunConfigSelectCell::kReuseIdentifier, indexPath));
    cell->label()->setText(options_[size_t(indexPath.row)]);
    const bool chosen = indexPath.row == chosenIndex();
    cell->selectImageView()->setHidden(!chosen);
    // Remembered so that chooseRow can tell a repeated choice from a new one.
    if (chosen) currentSelectCell_ = indexPath.row;
    cell->setNeedsLayout();
    return cell;
}

void ZRRunConfigSelectView::didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) {
    chooseRow(indexPath.row);
}

void ZRRunConfigSelectView::chooseRow(int row) {
    if (row < 0 || size_t(row) >= options_.size()) return;
    // Tapping the marked row again changes nothing: no block call, no store and no close.
    if (currentSelectCell_ && *currentSelectCell_ == row) return;
    auto& config = ZRRunConfigService::sharedService();
    if (changeMapTypeBlock) {
        // The block runs before the store, so during the call the service still holds the previous
        // index.
        changeMapTypeBlock(row);
        config.setMapTypeIndex(row);
    }
    if (changeVoiceBlock) {
        changeVoiceBlock(row);
        config.setVoiceFrequencyIndex(row);
    }
    for (int i = 0; i < int(options_.size()); ++i) {
        // A null cell is skipped; a row made later takes its mark from the stored index instead.
        if (auto cell = std::dynamic_pointer_cast<ZRRunConfigSelectCell>(table_->cellForRowAtIndexPath(phone::IndexPath(i, 0))))
            cell->selectImageView()->setHidden(i != row);
    }
    currentSelectCell_ = row;
    if (isRunSettingVC) return;
    phone::DispatchQueue::main().after(kCloseDelay, guard_.wrap([this] { dismiss(); }));
}

void ZRRunConfigSelectView::touchesBegan(const phone::TouchSet& touches, const phone::Event* event) {
    // The top bar and the title pass their touches up to the page: those close it; a touch on
    // the page's own grey ground does not.
    for (const auto& t : touches) {
        // A touch whose view is already gone is passed over; the first one on another view closes
        // the page.
        auto begun = t->view.lock();
        if (begun && begun.get() != this) {
            dismiss();
            return;
        }
    }
    phone::View::touchesBegan(touches, event);
}
