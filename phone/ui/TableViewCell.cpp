/*
 * Keeps a cell's selection look, editing mode and accessory in step with what is laid out and
 * painted. State changes take one of two paths: selection and highlight fade a background view's
 * alpha, while editing and accessory changes request both layout and display. Layout narrows the
 * content view to free strips at the sides, and draw paints the controls into those strips, so the
 * numbers in both must agree.
 */
#include "phone/ui/TableViewCell.h"

#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Path.h"
#include "phone/ui/Animation.h"

namespace phone {

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color(1, 1, 1));
    // Added before the content view so that it lies behind it; alpha, not removal, hides it, which
    // lets the look fade.
    selectedBackground_ = std::make_shared<View>(bounds());
    selectedBackground_->setBackgroundColor(Color(0.85, 0.85, 0.85));
    selectedBackground_->setAlpha(0);
    selectedBackground_->setUserInteractionEnabled(false);
    addSubview(selectedBackground_);
    contentView_ = std::make_shared<View>(bounds());
    // Fully transparent, or it would cover the selected background.
    contentView_->setBackgroundColor(Color(0, 0, 0, 0));
    addSubview(contentView_);
}

Label* TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>(Rect(15, 0, bounds().width() - 30, bounds().height()));
        textLabel_->setFont(Font::systemFont(17));
        contentView_->addSubview(textLabel_);
        // The frame above is provisional; the layout pass fits the label to the content view,
        // which may be narrower than the cell.
        setNeedsLayout();
    }
    return textLabel_.get();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateSelectionLook(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    updateSelectionLook(animated);
}

void TableViewCell::updateSelectionLook(bool animated) {
    // Either flag is enough, so ending a highlight on a selected cell keeps alpha at 1. Style None
    // keeps the flags but shows nothing.
    double alpha = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None ? 1 : 0;
    if (textLabel_) textLabel_->setHighlighted(alpha > 0);
    // The blocks capture this shared pointer rather than the cell, so the view outlives a cell
    // destroyed before they run.
    auto bg = selectedBackground_;
    if (animated) {
        animateWithDuration(kDeselectDuration, [bg, alpha] { bg->setAlpha(alpha); });
    } else {
        performWithoutAnimation([bg, alpha] { bg->setAlpha(alpha); });
    }
}

void TableViewCell::setEditing(bool editing, bool animated) {
    (void)animated;
    if (editing_ == editing) return;
    editing_ = editing;
    // Layout moves the content aside and display repaints, since the editing controls are drawn
    // rather than being subviews.
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (type == accessoryType_) return;
    accessoryType_ = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    selectedBackground_->setFrame(b);
    // In a 320-point cell, editing with Delete and the reorder grip gives left 38 and right 38, so
    // the content is 244 wide and the label 214. Not editing, with a chevron, right is 33 and the
    // content is 287.
    double left = editing_ && editingStyle_ != TableViewCellEditingStyle::None ? kEditingControlWidth : 0;
    double right = editing_ && showsReorderControl_ ? kEditingControlWidth : 0;
    if (!editing_ && accessoryType_ != TableViewCellAccessoryType::None) right = kAccessoryWidth;
    contentView_->setFrame(Rect(left, 0, b.width() - left - right, b.height()));
    if (textLabel_) textLabel_->setFrame(Rect(15, 0, contentView_->bounds().width() - 30, b.height()));
}

void TableViewCell::draw(GraphicsContext& ctx, const Rect& rect) {
    View::draw(ctx, rect);
    Rect b = bounds();
    if (separatorVisible_) {
        ctx.setFillColor(separatorColor_);
        // A half-point line along the bottom edge: in a 44-point cell it starts at y 43.5, and
        // with an inset of 15 it runs to the right edge.
        ctx.fillRect(Rect(separatorInsetLeft_, b.height() - 0.5, b.width() - separatorInsetLeft_, 0.5));
    }
    if (!editing_ && accessoryType_ == TableViewCellAccessoryType::DisclosureIndicator) {
        // A grey chevron, 8 x 13, 15 points from the right edge.
        const double x = b.width() - 15 - 8, cy = b.height() / 2;
        Path chevron;
        chevron.moveTo({x, cy - 6.5});
        chevron.lineTo({x + 7, cy});
        chevron.lineTo({x, cy + 6.5});
        ctx.setStrokeColor(Color(199 / 255.0, 199 / 255.0, 204 / 255.0));
        ctx.setLineWidth(2);
        ctx.setLineCap(LineCap::Round);
        ctx.setLineJoin(LineJoin::Round);
        ctx.strokePath(chevron);
    }
    if (!editing_) return;
    if (editingStyle_ == TableViewCellEditingStyle::Delete || editingStyle_ == TableViewCellEditingStyle::Insert) {
        // A red minus (delete) or a green plus (insert) in a disc.
        bool del = editingStyle_ == TableViewCellEditingStyle::Delete;
        ctx.setFillColor(del ? Color(1, 0.23, 0.19) : Color(0.3, 0.85, 0.39));
        double cy = b.height() / 2;
        ctx.fillEllipse(Rect(10, cy - 11, 22, 22));
        ctx.setFillColor(Color(1, 1, 1));
        ctx.fillRect(Rect(15, cy - 1, 12, 2));
        // The upright bar spans x 20 to 22, centred on the disc, whose middle is at x 21.
        if (!del) ctx.fillRect(Rect(20, cy - 6, 2, 12));
    }
    if (showsReorderControl_) {
        ctx.setFillColor(Color(0.6, 0.6, 0.6));
        // Three bars 5 points apart: in a 44-point cell their tops are at 16.5, 21.5 and 26.5.
        for (int i = -1; i <= 1; ++i) ctx.fillRect(Rect(b.width() - 29, b.height() / 2 + i * 5 - 0.5, 20, 1.5));
    }
}

}  // namespace phone
