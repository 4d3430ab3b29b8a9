/*
 * Runs a column picker whose state is two parallel arrays, the row count and the selected row of
 * each component. The reload methods fill them from the data source, and the touch and drawing
 * code read the cached counts, so changed data shows after a reload. A touch is tied to a
 * component when it begins, measured as it moves and turned into a selection when it ends. Drawing
 * and hit testing share componentFrames, which keeps them in step.
 */
#include "phone/ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "phone/graphics/AttributedString.h"
#include "phone/graphics/GraphicsContext.h"

namespace phone {

PickerView::PickerView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

int PickerView::numberOfRowsInComponent(int c) const {
    return c >= 0 && c < int(rows_.size()) ? rows_[c] : 0;
}

// A missing, zero or negative height from the delegate falls back to the default, so touchesEnded
// and draw have a positive height to divide by.
double PickerView::rowHeightForComponent(int c) {
    auto h = delegate_ ? delegate_->rowHeightForComponent(*this, c) : std::nullopt;
    return h && *h > 0 ? *h : kDefaultRowHeight;
}

// The first pass adds up the given widths, the second places the columns. In a 320-point picker
// with three columns, one given 100, the others get (320 - 100) / 2 = 110 each. Given widths of
// 200 and 200 start x at -40, so both sides overhang equally.
std::vector<Rect> PickerView::componentFrames() {
    const Rect b = bounds();
    const int n = numberOfComponents();
    std::vector<std::optional<double>> given(n);
    double fixed = 0;
    int shared = 0;
    for (int c = 0; c < n; ++c) {
        auto w = delegate_ ? delegate_->widthForComponent(*this, c) : std::nullopt;
        if (w && *w >= 0) {
            given[c] = *w;
            fixed += *w;
        } else {
            ++shared;
        }
    }
    const double share = shared ? std::max(0.0, b.width() - fixed) / shared : 0;
    double total = fixed + share * shared;
    double x = (b.width() - total) / 2;
    std::vector<Rect> frames;
    for (int c = 0; c < n; ++c) {
        const double w = given[c].value_or(share);
        frames.emplace_back(x, 0, w, b.height());
        x += w;
    }
    return frames;
}

Rect PickerView::frameForComponent(int c) {
    auto frames = componentFrames();
    return c >= 0 && c < int(frames.size()) ? frames[size_t(c)] : Rect();
}

void PickerView::reloadAllComponents() {
    int n = dataSource_ ? std::max(0, dataSource_->numberOfComponentsInPickerView(*this)) : 0;
    // Resizing keeps the selection of components that stay; new ones start at row 0.
    selected_.resize(n, 0);
    rows_.resize(n, 0);
    for (int c = 0; c < n; ++c) reloadComponent(c);
    setNeedsDisplay();
}

void PickerView::reloadComponent(int c) {
    if (c < 0 || c >= int(rows_.size()) || !dataSource_) return;
    rows_[c] = std::max(0, dataSource_->numberOfRowsInComponent(*this, c));
    // std::clamp needs an upper bound not below the lower one, hence the check for no rows. A
    // selection of 7 becomes 4 when 5 rows are left.
    selected_[c] = rows_[c] ? std::clamp(selected_[c], 0, rows_[c] - 1) : 0;
    setNeedsDisplay();
}

int PickerView::selectedRowInComponent(int c) const {
    if (c < 0 || c >= int(rows_.size()) || rows_[c] == 0) return -1;
    return selected_[c];
}

void PickerView::selectRow(int row, int c, bool animated) {
    (void)animated;  // the wheel shows the row at once
    if (c < 0 || c >= int(rows_.size()) || rows_[c] == 0) return;
    selected_[c] = std::clamp(row, 0, rows_[c] - 1);
    setNeedsDisplay();
}

int PickerView::componentAt(double x) {
    auto frames = componentFrames();
    if (frames.empty()) return -1;
    for (size_t c = 0; c < frames.size(); ++c)
        if (x < frames[c].maxX()) return int(c);
    return int(frames.size()) - 1;
}

void PickerView::touchesBegan(const TouchSet& touches, const Event*) {
    if (touches.empty()) return;
    Point p = touches.front()->locationInView(this);
    int c = componentAt(p.x);
    if (c < 0) return;
    touchComponent_ = c;
    touchStart_ = p;
    dragY_ = 0;
}

void PickerView::touchesMoved(const TouchSet& touches, const Event*) {
    if (!touchComponent_ || touches.empty()) return;
    dragY_ = touches.front()->locationInView(this).y - touchStart_.y;
}

void PickerView::touchesEnded(const TouchSet& touches, const Event*) {
    if (!touchComponent_ || touches.empty()) return;
    int c = *touchComponent_;
    touchComponent_.reset();
    if (rows_[c] == 0) return;
    double h = rowHeightForComponent(c);
    Point p = touches.front()->locationInView(this);
    int row;
    // With height 216 and h 44 the middle row starts at 86: a tap at 150 gives floor(1.45) = 1,
    // the next row, and one at 80 gives floor(-0.14) = -1, where truncation would give 0.
    if (std::abs(dragY_) < 10) {
        // A tap: the row under the finger.
        row = selected_[c] + int(std::floor((p.y - (bounds().height() - h) / 2) / h));
    } else {
        // Rounds to the nearest row: with h 44 a 50-point drag moves one row, and one under 22
        // points none.
        row = selected_[c] - int(std::lround(dragY_ / h));  // dragging down shows earlier rows
    }
    row = std::clamp(row, 0, rows_[c] - 1);
    if (row == selected_[c]) return;
    selected_[c] = row;
    setNeedsDisplay();
    if (delegate_) delegate_->didSelectRow(*this, row, c);
}

void PickerView::draw(GraphicsContext& ctx, const Rect& rect) {
    View::draw(ctx, rect);
    Rect b = bounds();
    int n = numberOfComponents();
    if (n == 0) return;
    const std::vector<Rect> columns = componentFrames();
    for (int c = 0; c < n; ++c) {
        const double x0 = columns[size_t(c)].minX(), w = columns[size_t(c)].width();
        double h = rowHeightForComponent(c);
        double mid = (b.height() - h) / 2;
        // Rounding up includes a partly visible row: 86 / 44 becomes 2, and the row two above the
        // selected one starts at y = -2.
        int first = selected_[c] - int(std::ceil(mid / h));
        for (int r = std::max(0, first); r < rows_[c]; ++r) {
            double y = mid + (r - selected_[c]) * h;
            if (y > b.height()) break;
            auto title = delegate_ ? delegate_->titleForRow(*this, r, c) : std::nullopt;
            if (!title) continue;
            TextAttributes a;
            a.font = Font::systemFont(r == selected_[c] ? 21 : 18);
            a.color = r == selected_[c] ? Color(0, 0, 0) : Color(0.6, 0.6, 0.6);
            AttributedString s(*title, a);
            Size z = s.size();
            ctx.drawText(s, Point(x0 + (w - z.width) / 2, y + (h - z.height) / 2));
        }
        if (showsLines_) {
            ctx.setFillColor(Color(0.8, 0.8, 0.8));
            ctx.fillRect(Rect(x0, mid, w, 0.5));
            ctx.fillRect(Rect(x0, mid + h - 0.5, w, 0.5));
        }
    }
}

}  // namespace phone
