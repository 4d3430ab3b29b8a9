/*
 * Keeps the views on the bar in step with its stack of navigation items. Changes to the stack go
 * through setItems, which rebuilds the content at once; a change inside a watched item or a shown
 * button just sets dirty_ and asks for layout, and layoutSubviews then rebuilds. A rebuild makes a
 * fresh content_ with the back button, side buttons and title of the top item, and placeContent
 * gives them frames. The raw pointers to those views lead into content_, so they must be replaced
 * together with it. Listeners carry a weak alive_, because items can outlive the bar.
 */
#include "phone/ui/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

namespace phone {

namespace {

const Color kTitleColor = Color::black();
const Color kDisabledColor(0.56, 0.56, 0.58, 1);
const Size kChevron(12.5, 21);
constexpr double kChevronX = 8;
constexpr double kChevronGap = 6;
constexpr double kShareGlyphWidth = 18, kShareGlyphHeight = 24;

TextAttributes textAttributes(const Font& font, const Color& color) {
    TextAttributes a;
    a.font = font;
    a.color = color;
    return a;
}

// The image drawn in `color` through its alpha.
ImagePtr templated(const Image& image, const Color& color) {
    Size s = image.size();
    auto ctx = GraphicsContext::create(s, image.scale());
    if (!ctx) return nullptr;
    Rect r(0, 0, s.width, s.height);
    ctx->drawImage(image, r);
    // SourceIn keeps the fill only where the image has already left alpha, so a half-transparent
    // pixel becomes the colour at half strength. The image therefore has to be drawn before the
    // fill.
    ctx->setBlendMode(BlendMode::SourceIn);
    ctx->setFillColor(color);
    ctx->fillRect(r);
    return ctx->makeImage();
}

// Colour of a bar button's ink for its state.
Color inkFor(const Control& c, const Color& tint) {
    // Disabled wins over highlighted. A press scales the tint's own alpha: an opaque tint shows at
    // 0.2, one at 0.5 shows at 0.1.
    if (!c.isEnabled()) return kDisabledColor;
    if (c.isHighlighted()) return tint.withAlpha(tint.alpha * 0.2);
    return tint;
}

// A bar button drawn from its item: title, templated image or system glyph, in the tint.
class BarButtonView : public Control {
public:
    // Enabled state, label and tint are copied from the item once, here. A later change to the
    // item shows when the bar rebuilds and makes a new view for it.
    explicit BarButtonView(BarButtonItemPtr item) : Control(Rect::zero()), item_(std::move(item)) {
        setOpaque(false);
        setEnabled(item_->isEnabled());
        if (item_->title()) setAccessibilityLabel(*item_->title());
        std::weak_ptr<BarButtonItem> weak = item_;
        addAction(ControlEventTouchUpInside, [weak](Control&) {
            if (auto it = weak.lock()) it->perform();
        });
        if (item_->tintColor()) setTintColor(item_->tintColor());
    }

    Font font() const {
        return item_->style() == BarButtonItemStyle::Done ? Font::boldSystemFont(17) : Font::systemFont(17);
    }

    // The order image, system glyph, title must match the branches in draw, which centres the ink
    // by this size. An item with none of them measures zero and draws nothing.
    Size contentSize() const {
        if (item_->image()) return item_->image()->size();
        if (item_->systemItem() == BarButtonSystemItem::Action) return Size(kShareGlyphWidth, kShareGlyphHeight);
        if (item_->title()) return AttributedString(*item_->title(), textAttributes(font(), kTitleColor)).size().ceiled();
        return Size(0, 0);
    }

    Size sizeThatFits(Size) const override { return Size(contentSize().width, NavigationBar::kHeight); }

    // Taps a little beside the ink still count.
    bool pointInside(Point p, const Event*) const override {
        // Half the spacing on each side, 4 points, so the touch areas of two neighbours 8 points
        // apart meet without overlapping.
        return bounds().inset(-NavigationBar::kItemSpacing / 2, 0).contains(p);
    }

    void draw(GraphicsContext& ctx, const Rect& rect) override {
        Color ink = inkFor(*this, tintColor());
        Size c = contentSize();
        Point origin((rect.width() - c.width) / 2, (rect.height() - c.height) / 2);
        if (const ImagePtr& img = item_->image()) {
            // The tinted copy is kept between draws and made again only when the image or the ink
            // differs, as it does when the button is pressed, disabled or given another tint.
            if (!tinted_ || tintSource_ != img || tintInk_ != ink) {
                tinted_ = templated(*img, ink);
                tintSource_ = img;
                tintInk_ = ink;
            }
            if (tinted_) ctx.drawImage(*tinted_, Rect(origin, c));
        } else if (item_->systemItem() == BarButtonSystemItem::Action) {
            drawShareGlyph(ctx, Rect(origin, c), ink);
        } else if (item_->title()) {
            ctx.drawText(AttributedString(*item_->title(), textAttributes(font(), ink)), origin);
        }
    }

    static void drawShareGlyph(GraphicsContext& ctx, const Rect& r, const Color& ink) {
        ctx.setStrokeColor(ink);
        ctx.setLineWidth(1.5);
        ctx.setLineCap(LineCap::Round);
        ctx.setLineJoin(LineJoin::Round);
        double midX = r.midX();
        // The box, open at the top around the arrow.
        Path box;
        // In the 18-point wide glyph midX is 9, so the top edge stops at 5.5 and starts again at
        // 12.5. The arrow's shaft passes through that 7-point gap and ends 6 points below the
        // edge.
        box.moveTo(Point(midX - 3.5, r.minY() + 9));
        box.lineTo(Point(r.minX() + 1, r.minY() + 9));
        box.lineTo(Point(r.minX() + 1, r.maxY() - 1));
        box.lineTo(Point(r.maxX() - 1, r.maxY() - 1));
        box.lineTo(Point(r.maxX() - 1, r.minY() + 9));
        box.lineTo(Point(midX + 3.5, r.minY() + 9));
        ctx.strokePath(box);
        // The arrow, out of the top.
        Path arrow;
        arrow.moveTo(Point(midX, r.minY() + 15));
        arrow.lineTo(Point(midX, r.minY() + 1));
        arrow.moveTo(Point(midX - 4, r.minY() + 5));
        arrow.lineTo(Point(midX, r.minY() + 1));
        arrow.lineTo(Point(midX + 4, r.minY() + 5));
        ctx.strokePath(arrow);
    }

private:
    void stateDidChange() override { setNeedsDisplay(); }

    BarButtonItemPtr item_;
    mutable ImagePtr tinted_, tintSource_;
    Color tintInk_;
};

// The back button: a chevron and the title of the item below.
class BackButtonView : public Control {
public:
    explicit BackButtonView(std::string title) : Control(Rect::zero()), title_(std::move(title)) {
        setOpaque(false);
        setAccessibilityLabel(title_);
    }
    // Includes the margin on the left and the spacing on the right, 34.5 points besides the title:
    // a title 60 wide gives a button 94.5 wide. Static, so that backButtonTitle can test a title
    // before any button exists.
    static double width(const std::string& title) {
        return kChevronX + kChevron.width + kChevronGap + titleSize(title).width + NavigationBar::kItemSpacing;
    }
    static Size titleSize(const std::string& title) {
        return AttributedString(title, textAttributes(Font::systemFont(17), kTitleColor)).size().ceiled();
    }
    const std::string& title() const { return title_; }
    Size sizeThatFits(Size) const override { return Size(width(title_), NavigationBar::kHeight); }

    void draw(GraphicsContext& ctx, const Rect& rect) override {
        Color ink = inkFor(*this, tintColor());
        double midY = rect.height() / 2;
        Path chevron;
        // The 1.5 insets are half the line width, which keeps the round caps and the join's sides
        // inside the 12.5 × 21 box.
        chevron.moveTo(Point(kChevronX + kChevron.width - 1.5, midY - kChevron.height / 2 + 1.5));
        chevron.lineTo(Point(kChevronX + 1.5, midY));
        chevron.lineTo(Point(kChevronX + kChevron.width - 1.5, midY + kChevron.height / 2 - 1.5));
        ctx.setStrokeColor(ink);
        ctx.setLineWidth(3);
        ctx.setLineCap(LineCap::Round);
        ctx.setLineJoin(LineJoin::Round);
        ctx.strokePath(chevron);
        Size ts = titleSize(title_);
        ctx.drawText(AttributedString(title_, textAttributes(Font::systemFont(17), ink)),
                     Point(kChevronX + kChevron.width + kChevronGap, midY - ts.height / 2));
    }

private:
    void stateDidChange() override { setNeedsDisplay(); }
    std::string title_;
};

}  // namespace

NavigationBar::NavigationBar() : NavigationBar(Rect(0, 0, Screen::main().bounds().width(), kHeight)) {}

// Only the parts that last as long as the bar are made here, the background first so that it lies
// lowest. The content waits for setItems or, since dirty_ starts out true, for the first layout.
NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    setOpaque(false);
    background_ = std::make_shared<View>(Rect(0, 0, frame.width(), kHeight));
    background_->setUserInteractionEnabled(false);
    addSubview(background_);
    hairline_ = std::make_shared<View>(Rect(0, kHeight, frame.width(), 0.5));
    hairline_->setBackgroundColor(Color(0, 0, 0, 0.3));
    hairline_->setUserInteractionEnabled(false);
    addSubview(hairline_);
    background_->setBackgroundColor(backgroundFill());
}

// The items may live on in their controllers, so the listeners that point back here are taken off.
// Those on bar buttons can stay: they find alive_ gone and do nothing.
NavigationBar::~NavigationBar() {
    for (auto& item : items_) item->setChangeListener(nullptr);
}

double NavigationBar::edgeMargin() const { return bounds().width() < 375 ? kNarrowEdgeMargin : kEdgeMargin; }

Color NavigationBar::backgroundFill() const {
    // A bar tint is used exactly as given; the translucent flag then has no effect on the colour.
    if (barTint_) return *barTint_;
    return Color::white(0.97, translucent_ ? 0.92 : 1);
}

void NavigationBar::setBarTintColor(std::optional<Color> c) {
    barTint_ = c;
    background_->setBackgroundColor(backgroundFill());
}

void NavigationBar::setTranslucent(bool t) {
    translucent_ = t;
    background_->setBackgroundColor(backgroundFill());
}

void NavigationBar::setTitleTextAttributes(TextAttributes a) {
    titleAttributes_ = std::move(a);
    contentChanged();
}

void NavigationBar::setBackgroundExtension(double points) {
    extension_ = std::max(0.0, points);
    setNeedsLayout();
}

Size NavigationBar::sizeThatFits(Size size) const { return Size(size.width, kHeight); }

void NavigationBar::watch(const NavigationItemPtr& item) {
    std::weak_ptr<bool> alive = alive_;
    item->setChangeListener([this, alive] {
        if (alive.lock()) contentChanged();
    });
}

// Only marks the content as stale, so several changes before the next layout cost one rebuild.
// That rebuild does not cross-fade.
void NavigationBar::contentChanged() {
    dirty_ = true;
    setNeedsLayout();
}

// Null entries are dropped first, so the rest of the code can use the items without checking. The
// rebuild runs before this returns, which means backButton(), titleView() and the item views
// already belong to the new top.
void NavigationBar::setItems(std::vector<NavigationItemPtr> items, bool animated) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    // Items that leave stop reporting to this bar; those that stay are simply watched again below.
    for (auto& old : items_)
        if (std::find(items.begin(), items.end(), old) == items.end()) old->setChangeListener(nullptr);
    items_ = std::move(items);
    for (auto& item : items_) watch(item);
    rebuild(animated);
}

void NavigationBar::pushNavigationItem(NavigationItemPtr item, bool animated) {
    if (!item) return;
    auto list = items_;
    list.push_back(std::move(item));
    setItems(std::move(list), animated);
}

NavigationItemPtr NavigationBar::popNavigationItemAnimated(bool animated) {
    // The bottom item can't be popped: with one item or none the stack stays as it is.
    if (items_.size() < 2) return nullptr;
    auto list = items_;
    NavigationItemPtr top = list.back();
    list.pop_back();
    setItems(std::move(list), animated);
    return top;
}

std::string NavigationBar::backButtonTitle() const {
    NavigationItem* below = backItem();
    if (!below) return {};
    std::string title = below->title();
    if (const auto& back = below->backBarButtonItem(); back && back->title()) title = *back->title();
    // A long title gives way to the short default, as the platform's bar does.
    if (title.empty() || BackButtonView::width(title) > bounds().width() / 3) title = kDefaultBackTitle;
    return title;
}

std::shared_ptr<View> NavigationBar::makeItemView(const BarButtonItemPtr& item) {
    // A custom view is used as it is, without sizeToFit; placeContent asks for its size only when
    // its bounds are empty.
    if (item->customView()) return item->customView();
    auto v = std::make_shared<BarButtonView>(item);
    v->sizeToFit();
    return v;
}

// Builds the new content completely before the old one goes, since a cross-fade needs both. The
// flag is cleared at the start, so a change reported while building still leads to another
// rebuild.
void NavigationBar::rebuild(bool animated) {
    dirty_ = false;
    std::shared_ptr<View> old = content_;
    content_ = std::make_shared<View>(bounds());
    content_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    backButton_ = nullptr;
    titleView_ = nullptr;
    leftViews_.clear();
    rightViews_.clear();
    // Buttons of covered items must not trigger rebuilds, so the whole stack is silenced here and
    // only the top item's buttons are given a listener again below.
    for (auto& item : items_)
        for (auto* list : {&item->leftBarButtonItems(), &item->rightBarButtonItems()})
            for (auto& b : *list) b->setChangeListener(nullptr);

    if (NavigationItem* top = topItem()) {
        std::weak_ptr<bool> alive = alive_;
        auto onChange = [this, alive] {
            if (alive.lock()) contentChanged();
        };
        // Left buttons replace the back button unless the item says they supplement it. With a
        // single item there is nothing to go back to and no button is made.
        bool leftGiven = !top->leftBarButtonItems().empty();
        if (backItem() && !top->hidesBackButton() && (!leftGiven || top->leftItemsSupplementBackButton())) {
            auto back = std::make_shared<BackButtonView>(backButtonTitle());
            back->addAction(ControlEventTouchUpInside, [this, alive](Control&) {
                if (!alive.lock()) return;
                // With a back action the bar leaves its own stack alone; whoever set the action is
                // expected to bring the items up to date.
                if (backAction_) backAction_();
                else popNavigationItemAnimated(true);
            });
            content_->addSubview(back);
            backButton_ = back.get();
        }
        for (auto& b : top->leftBarButtonItems()) {
            auto v = makeItemView(b);
            b->setChangeListener(onChange);
            content_->addSubview(v);
            leftViews_.push_back(v.get());
        }
        for (auto& b : top->rightBarButtonItems()) {
            auto v = makeItemView(b);
            b->setChangeListener(onChange);
            content_->addSubview(v);
            rightViews_.push_back(v.get());
        }
        if (top->titleView()) {
            content_->addSubview(top->titleView());
            titleView_ = top->titleView().get();
        } else {
            auto label = std::make_shared<Label>();
            label->setFont(titleAttributes_.font.value_or(Font::boldSystemFont(17)));
            label->setTextColor(titleAttributes_.color.value_or(kTitleColor));
            label->setTextAlignment(TextAlignment::Center);
            label->setText(top->title());
            content_->addSubview(label);
            titleView_ = label.get();
        }
    }
    addSubview(content_);
    // Frames are set before any fade starts, so the new content appears in its final place instead
    // of moving there.
    placeContent();

    bool inWindow = window() != nullptr;
    if (old) {
        if (animated && inWindow) {
            content_->setAlpha(0);
            // Both views are held by the closures themselves: another rebuild during the fade may
            // replace content_, and the completion must still remove exactly this old view.
            std::shared_ptr<View> leaving = old;
            std::shared_ptr<View> arriving = content_;
            animateWithDuration(kTransitionDuration, 0, AnimationOptionCurveEaseInOut,
                                [leaving, arriving] {
                                    leaving->setAlpha(0);
                                    arriving->setAlpha(1);
                                },
                                [leaving](bool) { leaving->removeFromSuperview(); });
            // The fading buttons stay visible for a while, and a tap on them would act for an item
            // no longer on top.
            leaving->setUserInteractionEnabled(false);
        } else {
            old->removeFromSuperview();
        }
    }
}

// Works inwards from both edges and gives the title what is left. It makes no views, so it can run
// at every layout.
void NavigationBar::placeContent() {
    if (!content_) return;
    const double w = bounds().width();
    const double h = kHeight;
    const double m = edgeMargin();
    content_->setFrame(Rect(0, 0, w, h));
    double left = m;
    if (backButton_) {
        backButton_->sizeToFit();
        Size s = backButton_->bounds().size;
        // The back button starts at x 0 because its width already contains the margin. One 94.5
        // wide puts the next view at 102.5.
        backButton_->setFrame(Rect(0, 0, s.width, h));
        left = s.width + kItemSpacing;
    }
    for (View* v : leftViews_) {
        Size s = v->bounds().size;
        if (s.width <= 0 || s.height <= 0) s = v->sizeThatFits(Size(w, h));
        s.height = std::min(s.height, h);
        v->setFrame(Rect(left, (h - s.height) / 2, s.width, s.height));
        left += s.width + kItemSpacing;
    }
    // The first right button ends up outermost. After the loop, right already has the spacing to
    // the title taken off.
    double right = w - m;
    for (View* v : rightViews_) {
        Size s = v->bounds().size;
        if (s.width <= 0 || s.height <= 0) s = v->sizeThatFits(Size(w, h));
        s.height = std::min(s.height, h);
        right -= s.width;
        v->setFrame(Rect(right, (h - s.height) / 2, s.width, s.height));
        right -= kItemSpacing;
    }
    if (titleView_) {
        double minX = (backButton_ || !leftViews_.empty()) ? left : m;
        double maxX = rightViews_.empty() ? w - m : right;
        Size s = titleView_->bounds().size;
        // A label is measured afresh each time, because its bounds may have been cut down by an
        // earlier, narrower layout.
        if (dynamic_cast<Label*>(titleView_) || s.width <= 0 || s.height <= 0) s = titleView_->sizeThatFits(Size(w, h));
        s.width = std::min(s.width, std::max(0.0, maxX - minX));
        s.height = std::min(s.height, h);
        double x = (w - s.width) / 2;
        // Centred on the bar, then pushed into the free room. On a 375-point bar with the title's
        // room from 102.5 to 359, a title 200 wide would start at 87.5 and moves to 102.5. The
        // inner max keeps the upper limit from falling below the lower one, which std::clamp
        // requires.
        x = std::clamp(x, minX, std::max(minX, maxX - s.width));
        titleView_->setFrame(Rect(x, (h - s.height) / 2, s.width, s.height));
    }
}

void NavigationBar::layoutSubviews() {
    const double w = bounds().width();
    // The background reaches above the bar's own bounds: an extension of 20 gives y -20 and height
    // 64, with the bottom edge unmoved.
    background_->setFrame(Rect(0, -extension_, w, kHeight + extension_));
    hairline_->setFrame(Rect(0, kHeight, w, 0.5));
    if (dirty_) rebuild(false);
    else placeContent();
}

}  // namespace phone
