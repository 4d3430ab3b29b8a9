/*
 * Builds one cell that holds the elements of every kind of settings row at once and shows a row by
 * hiding what it does not need. A reused cell first goes through resetToDefault, then the screen
 * reveals and fills the parts for its row. Layout places all elements, hidden or not, and also
 * copies the stored calendar mode onto the switch, so a layout pass is what refreshes it.
 */
#include "app/account/ZRSettingCell.h"

#include "app/Category/ColorHelper.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Path.h"

namespace {
// The disclosure arrow: a grey chevron, 8 x 13 points, with a margin of 2 for the stroke.
class ZRSettingCellArrowView : public phone::View {
public:
    static constexpr double kMargin = 2;
    ZRSettingCellArrowView() : phone::View(phone::Rect(0, 0, 8 + 2 * kMargin, 13 + 2 * kMargin)) {
        setBackgroundColor(phone::Color::clear());
        setUserInteractionEnabled(false);
    }
    void draw(phone::GraphicsContext& ctx, const phone::Rect&) override {
        // The points run (2, 2), (9, 8.5), (2, 15) inside the 12 x 17 view, so the 2-point stroke
        // with its round caps has room on each side and is not cut off at the edge.
        phone::Path chevron;
        chevron.moveTo({kMargin, kMargin});
        chevron.lineTo({kMargin + 7, kMargin + 6.5});
        chevron.lineTo({kMargin, kMargin + 13});
        ctx.setStrokeColor(phone::Color(199 / 255.0, 199 / 255.0, 204 / 255.0));
        ctx.setLineWidth(2);
        ctx.setLineCap(phone::LineCap::Round);
        ctx.setLineJoin(phone::LineJoin::Round);
        ctx.strokePath(chevron);
    }
};

std::shared_ptr<phone::Label> settingCellLabel(double size, const char* hex, phone::TextAlignment alignment) {
    auto l = std::make_shared<phone::Label>(phone::Rect());
    l->setFont(phone::Font::systemFont(size));
    l->setTextColor(ColorHelper::colorWithHexString(hex));
    l->setTextAlignment(alignment);
    return l;
}
}  // namespace

ZRSettingCell::ZRSettingCell() : phone::TableViewCell(kReuseIdentifier) {
    iconImageView_ = std::make_shared<phone::ImageView>(phone::Rect());
    titleLab_ = settingCellLabel(16, "48484d", phone::TextAlignment::Left);
    exchangeModelLab_ = settingCellLabel(16, "48484d", phone::TextAlignment::Left);
    exchangeModelLab_->setText("模式切换");
    versionLab_ = settingCellLabel(15, "9a9aa0", phone::TextAlignment::Right);
    loginoutView_ = settingCellLabel(16, "f9414d", phone::TextAlignment::Center);
    loginoutView_->setText("退出登录");
    contentLab_ = settingCellLabel(15, "9a9aa0", phone::TextAlignment::Right);
    arrow_ = std::make_shared<ZRSettingCellArrowView>();
    lineView_ = std::make_shared<phone::View>(phone::Rect());
    lineView_->setBackgroundColor(ColorHelper::colorWithHexString("f2f3f3"));
    segment_ = std::make_shared<ZRCalendarSegment>(phone::Rect(0, 0, kSegmentWidth, kSegmentHeight));
    // The casts give the list one element type. A new element must be added here, in
    // resetToDefault and in layoutSubviews, or it stays invisible or carries over between rows.
    for (const std::shared_ptr<phone::View>& v :
         {std::static_pointer_cast<phone::View>(iconImageView_), std::static_pointer_cast<phone::View>(titleLab_),
          std::static_pointer_cast<phone::View>(exchangeModelLab_), std::static_pointer_cast<phone::View>(versionLab_),
          std::static_pointer_cast<phone::View>(loginoutView_), std::static_pointer_cast<phone::View>(contentLab_),
          lineView_, std::static_pointer_cast<phone::View>(segment_), arrow_})
        contentView()->addSubview(v);
    resetToDefault();
}

// Resets visibility, the switch's delegate and the selection style. Texts and the icon image stay
// as they were, so the caller has to set those it shows.
void ZRSettingCell::resetToDefault() {
    iconImageView_->setHidden(false);
    titleLab_->setHidden(false);
    setArrowHidden(false);
    lineView_->setHidden(false);
    exchangeModelLab_->setHidden(true);
    segment_->setHidden(true);
    // Without this a cell reused for another row would keep its pointer to the screen that last
    // used the switch.
    segment_->delegate = nullptr;
    versionLab_->setHidden(true);
    loginoutView_->setHidden(true);
    contentLab_->setHidden(true);
    setSelectionStyle(phone::TableViewCellSelectionStyle::Gray);
}

void ZRSettingCell::setArrowHidden(bool hidden) { arrow_->setHidden(hidden); }

bool ZRSettingCell::isArrowHidden() const { return arrow_->isHidden(); }

void ZRSettingCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    iconImageView_->setFrame(phone::Rect(20, (h - 22) / 2, 22, 22));
    titleLab_->setFrame(phone::Rect(56, 0, w - 150, h));
    exchangeModelLab_->setFrame(phone::Rect(20, 0, 120, h));
    versionLab_->setFrame(phone::Rect(w - 140, 0, 120, h));
    contentLab_->setFrame(phone::Rect(w - 180, 0, 140, h));
    loginoutView_->setFrame(phone::Rect(0, 0, w, h));
    // The line starts at 56, flush with the title, and lies on the row's bottom edge.
    lineView_->setFrame(phone::Rect(56, h - 0.5, w - 56, 0.5));
    // 15 points from the right edge, centred on the row.
    const double m = ZRSettingCellArrowView::kMargin;
    // The margin is taken off again so that the drawn arrow, not its view, is aligned. In a 375 x
    // 60 row the view starts at (350, 21.5), the tip is at x 359, and the stroke reaches 360.
    arrow_->setFrame(phone::Rect(w - 15 - 8 - m, h / 2 - 6.5 - m, 8 + 2 * m, 13 + 2 * m));
    segment_->setFrame(phone::Rect(w - 20 - kSegmentWidth, (h - kSegmentHeight) * 0.5, kSegmentWidth, kSegmentHeight));
    const int64_t mode = phone::UserDefaults::standard().integerForKey("ZRCalendarMode");
    // Stored values other than 0 and 1 leave the switch as it is.
    if (mode == 0 || mode == 1) segment_->setCalendarType(static_cast<unsigned long>(mode));
}
