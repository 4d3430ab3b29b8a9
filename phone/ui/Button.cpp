/*
 * Keeps titles, colours and images in maps keyed by control state and pushes the current state's
 * values into a label and an image view. Most setters and state changes end in updateContent,
 * which then asks for layout and drawing; inset setters ask for layout alone. Layout measures what
 * the two subviews hold at that moment, so updateContent has to run before any sizes or rects are
 * read. The background image is no subview: draw picks it for the state at paint time.
 */
#include "phone/ui/Button.h"

#include <algorithm>
#include <limits>

#include "phone/graphics/GraphicsContext.h"

namespace phone {

namespace {

// The image with a dark veil over its opaque parts (the pressed look).
ImagePtr darkenedImage(const Image& image) {
    // The copy is drawn at the image's own scale so that it keeps its pixel density. A null result
    // means no bitmap could be made, and callers then go on with the undarkened image.
    Size s = image.size();
    auto ctx = GraphicsContext::create(s, image.scale());
    if (!ctx) return nullptr;
    Rect r(0, 0, s.width, s.height);
    ctx->drawImage(image, r);
    // SourceAtop keeps the alpha already drawn, so transparent areas stay clear instead of turning
    // into a grey box. An opaque white pixel goes from 1.0 to 0.7 under the 0.3 black.
    ctx->setBlendMode(BlendMode::SourceAtop);
    ctx->setFillColor(Color(0, 0, 0, 0.3));
    ctx->fillRect(r);
    ImagePtr out = ctx->makeImage();
    // The redrawn bitmap is a new image, so the cap insets are put back; otherwise the pressed
    // look would stretch its corners.
    if (out && image.isResizable()) out = out->resizable(image.capInsets());
    return out;
}

}  // namespace

Button::Button() : Button(Rect::zero()) {}

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {
    setOpaque(false);
    imageView_ = std::make_shared<ImageView>();
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Must come last: it dereferences both subviews.
    updateContent();
}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return std::make_shared<Button>(Rect::zero(), type); }

template <class T>
const T* Button::lookup(const std::map<unsigned, T>& m, unsigned state) {
    // States match as whole values, not bit by bit. With entries for normal and highlighted only,
    // the combined state highlighted plus disabled finds no entry and gets the normal one. The
    // pointer returned leads into the map, so it is good only until that entry is erased.
    auto it = m.find(state);
    if (it == m.end()) it = m.find(ControlStateNormal);
    return it == m.end() ? nullptr : &it->second;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    // An empty string is kept as an entry and hides the normal title in that state, while nullopt
    // removes the entry and lets the normal title show again.
    if (title) titles_[state] = std::move(*title);
    else titles_.erase(state);
    updateContent();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    if (const std::string* t = lookup(titles_, state)) return *t;
    return std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    if (color) titleColors_[state] = *color;
    else titleColors_.erase(state);
    updateContent();
}

Color Button::titleColorForState(unsigned state) const {
    if (const Color* c = lookup(titleColors_, state)) return *c;
    // Reached only when neither this state nor normal has a colour, so setting a normal colour
    // also turns off the grey and dimmed variants below. Disabled is tested first and wins over
    // highlighted; a tint of alpha 1 is dimmed to 0.2.
    if (type_ == ButtonType::System) {
        Color tint = tintColor();
        if (state & ControlStateDisabled) return Color(0.56, 0.56, 0.58, 1);
        if (state & ControlStateHighlighted) return tint.withAlpha(tint.alpha * 0.2);
        return tint;
    }
    return Color::white();
}

void Button::setImage(ImagePtr image, unsigned state) {
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
    updateContent();
}

ImagePtr Button::imageForState(unsigned state) const {
    if (const ImagePtr* i = lookup(images_, state)) return *i;
    return nullptr;
}

void Button::setBackgroundImage(ImagePtr image, unsigned state) {
    if (image) backgrounds_[state] = std::move(image);
    else backgrounds_.erase(state);
    updateContent();
}

ImagePtr Button::backgroundImageForState(unsigned state) const {
    if (const ImagePtr* i = lookup(backgrounds_, state)) return *i;
    return nullptr;
}

void Button::setContentEdgeInsets(const EdgeInsets& e) {
    contentInsets_ = e;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& e) {
    titleInsets_ = e;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& e) {
    imageInsets_ = e;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool a) {
    adjustsWhenHighlighted_ = a;
    updateContent();
}

void Button::stateDidChange() {
    Control::stateDidChange();
    updateContent();
}

bool Button::darkens(bool explicitHighlighted) const {
    // The argument tells whether the map has an entry for the exact current state. Such an image
    // is shown as given, and only one borrowed from the normal state gets darkened. System buttons
    // don't darken.
    return adjustsWhenHighlighted_ && isHighlighted() && !explicitHighlighted && type_ == ButtonType::Custom;
}

void Button::updateContent() {
    unsigned s = state();
    auto title = titleForState(s);
    titleLabel_->setText(title.value_or(std::string()));
    titleLabel_->setTextColor(titleColorForState(s));
    ImagePtr image = imageForState(s);
    if (image && darkens(images_.count(s) > 0)) {
        // One darkened copy is cached, keyed by its source pointer, so repeated presses don't
        // redraw it. Holding the source also keeps its address from being reused by another image.
        // The source is recorded even when darkening fails, so a failure isn't retried until the
        // image changes.
        if (darkSource_ != image) {
            darkened_ = darkenedImage(*image);
            darkSource_ = image;
        }
        if (darkened_) image = darkened_;
    }
    imageView_->setImage(image);
    setNeedsLayout();
    setNeedsDisplay();
}

Size Button::titleSize() const {
    // An empty title takes no room at all, not even the height of a line.
    if (titleLabel_->text().empty()) return Size();
    // Unlimited width asks for the natural width; placeRects cuts it to the space there is.
    return titleLabel_->sizeThatFits(Size(std::numeric_limits<double>::infinity(), 0));
}

Size Button::imageSize() const {
    ImagePtr img = imageView_->image();
    return img ? img->size() : Size();
}

Rect Button::contentRectForBounds(const Rect& bounds) const { return bounds.inset(contentInsets_); }

void Button::placeRects(const Rect& content, Rect* imageOut, Rect* titleOut) const {
    // For a content width of 100, an image of 20 and a title of 50, the pair is 70 wide. Centred,
    // the image starts at 50 - 35 = 15 and the title at 15 + 20 = 35. A left title inset of 10
    // moves the title area's middle to 55, and so the title to 40, while the image stays at 15.
    Size is = imageSize(), ts = titleSize();
    Rect ir = content.inset(imageInsets_);
    Rect tr = content.inset(titleInsets_);
    // The title gets what the image leaves of its area.
    ts.width = std::max(0.0, std::min(ts.width, tr.width() - is.width));
    ts.height = std::min(ts.height, tr.height());
    // The image is clamped only after the title's width was worked out from its full width.
    is.width = std::min(is.width, ir.width());
    is.height = std::min(is.height, ir.height());
    double total = is.width + ts.width;
    double ix = 0, tx = 0, iw = is.width, tw = ts.width;
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Center:
            ix = ir.midX() - total / 2;
            tx = tr.midX() - total / 2 + is.width;
            break;
        case ContentHorizontalAlignment::Left:
            ix = ir.minX();
            tx = tr.minX() + is.width;
            break;
        case ContentHorizontalAlignment::Right:
            ix = ir.maxX() - total;
            tx = tr.maxX() - ts.width;
            break;
        case ContentHorizontalAlignment::Fill:
            ix = ir.minX();
            tx = tr.minX() + is.width;
            // Without a title the image stretches over its whole area. Otherwise the image keeps
            // its width and the title takes the rest: in the example above, 100 - 20 = 80.
            if (ts.width == 0) iw = ir.width();
            else tw = std::max(0.0, tr.maxX() - tx);
            break;
    }
    // Runs once for each area, so the vertical insets of the image and the title don't affect each
    // other.
    auto vertical = [&](const Rect& area, double h, double* y, double* height) {
        *height = h;
        switch (contentVerticalAlignment()) {
            case ContentVerticalAlignment::Center: *y = area.midY() - h / 2; break;
            case ContentVerticalAlignment::Top: *y = area.minY(); break;
            case ContentVerticalAlignment::Bottom: *y = area.maxY() - h; break;
            case ContentVerticalAlignment::Fill:
                *y = area.minY();
                *height = area.height();
                break;
        }
    };
    double iy = 0, ih = 0, ty = 0, th = 0;
    vertical(ir, is.height, &iy, &ih);
    vertical(tr, ts.height, &ty, &th);
    // Vertical Fill yields a height even when there is no image, so a zero width collapses the
    // whole rect to zero size.
    if (imageOut) *imageOut = is.width > 0 || iw > 0 ? Rect(ix, iy, iw, ih) : Rect(ix, iy, 0, 0);
    if (titleOut) *titleOut = Rect(tx, ty, tw, th);
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const {
    Rect t;
    placeRects(contentRect, nullptr, &t);
    return t;
}

Rect Button::imageRectForContentRect(const Rect& contentRect) const {
    Rect i;
    placeRects(contentRect, &i, nullptr);
    return i;
}

Size Button::sizeThatFits(Size) const {
    // The proposed size is ignored, and the title and image insets don't count. An image of 20 x
    // 20, a title of 50 x 18 and content insets of 10 on each side give 90 x 40.
    Size is = imageSize(), ts = titleSize();
    return Size(is.width + ts.width + contentInsets_.horizontal(),
                std::max(is.height, ts.height) + contentInsets_.vertical());
}

void Button::layoutSubviews() {
    Rect content = contentRectForBounds(bounds());
    Rect image, title;
    placeRects(content, &image, &title);
    imageView_->setFrame(image);
    titleLabel_->setFrame(title);
    imageView_->setHidden(!imageView_->image());
    titleLabel_->setHidden(titleLabel_->text().empty());
}

void Button::draw(GraphicsContext& ctx, const Rect& rect) {
    unsigned s = state();
    ImagePtr bg = backgroundImageForState(s);
    if (!bg) return;
    // The background has its own cache, apart from the image's, so a button showing both doesn't
    // redraw them in turn.
    if (darkens(backgrounds_.count(s) > 0)) {
        if (darkBackgroundSource_ != bg) {
            darkenedBackground_ = darkenedImage(*bg);
            darkBackgroundSource_ = bg;
        }
        if (darkenedBackground_) bg = darkenedBackground_;
    }
    ctx.drawImage(*bg, rect);
}

}  // namespace phone
