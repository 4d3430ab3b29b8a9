#pragma once
// Layers: the retained picture tree under the views. Every view has a backing layer (it is the
// layer's delegate and draws its content); a layer can also live on its own as a sublayer.
//
// Main thread only (phone/ui/UiState.h says how debug builds check it).
//
// Geometry: a layer's `bounds` is its own coordinate space (the origin scrolls its content and
// sublayers), `position` is where its `anchorPoint` (unit coordinates of the bounds, (0.5, 0.5)
// by default) sits in the superlayer, and `transform` turns the layer about that anchor.
// `frame` is derived: the bounding box of the transformed bounds in the superlayer.
//
// Animatable properties are also reachable by key path (setValueForKeyPath / valueForKeyPath),
// and a key path can carry a presentation value that the renderer shows instead of the model
// value while an animation runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "phone/graphics/AttributedString.h"
#include "phone/graphics/Color.h"
#include "phone/graphics/Font.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"
#include "phone/graphics/Path.h"

namespace phone {

class GraphicsContext;
class Layer;

// What a layer's key path holds.
using LayerValue = std::variant<double, Point, Size, Rect, AffineTransform, Color>;

// Draws a layer's content (a view draws its backing layer).
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    // Called with the context in the layer's bounds coordinates, clipped to its bounds.
    virtual void drawLayer(Layer& layer, GraphicsContext& ctx) = 0;
    // Called after the layer's bounds size changed, however it was set.
    virtual void layerBoundsSizeDidChange(Layer& layer, Size oldSize) { (void)layer; (void)oldSize; }
    // Called after the layer was marked for display.
    virtual void layerNeedsDisplay(Layer& layer) { (void)layer; }
};

// Something that runs on a layer under a key (the animations derive from it). The layer keeps
// it until it is removed or replaced under the same key.
class LayerAnimation {
public:
    virtual ~LayerAnimation() = default;
    // Called when the layer takes the animation under `key`.
    virtual void didAddToLayer(Layer& layer, const std::string& key) { (void)layer; (void)key; }
    // Called when the layer lets go of it (removed, replaced, or the layer goes away).
    virtual void didRemoveFromLayer(Layer& layer, const std::string& key) { (void)layer; (void)key; }
};

// Placement of `contents` in the bounds.
enum class ContentsGravity { Resize, ResizeAspect, ResizeAspectFill, Center, Top, Bottom, Left, Right,
                             TopLeft, TopRight, BottomLeft, BottomRight };

class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // --- tree ---
    Layer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    // Appends (a layer already elsewhere leaves its old superlayer first). A null layer, the
    // layer itself or one of its ancestors throws UiError::InvalidHierarchy.
    void addSublayer(const std::shared_ptr<Layer>& layer);
    // Inserts at `index`; an index past the end appends.
    void insertSublayerAtIndex(const std::shared_ptr<Layer>& layer, size_t index);
    // Inserts just above / below `sibling`; appends (above) or inserts first (below) when
    // `sibling` is not a sublayer.
    void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void removeFromSuperlayer();
    // Replaces `old` by `layer` at the same place; nothing happens when `old` is not a sublayer.
    void replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& layer);
    bool isDescendantOf(const Layer* ancestor) const;
    // The topmost ancestor (this layer when it has no superlayer).
    Layer* rootLayer();

    // --- geometry ---
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& r);
    Point position() const { return position_; }
    void setPosition(Point p);
    Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point p);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& t);
    // The bounding box of the transformed bounds in the superlayer's coordinates.
    Rect frame() const;
    // Sets position and bounds size so that the transformed bounds fill `r`; where the
    // transform leaves no unique size (a skew, a zero scale), only the position follows.
    void setFrame(const Rect& r);
    // Maps this layer's coordinates into the superlayer's.
    AffineTransform transformToSuperlayer() const;
    // Between any two layers (nullptr: the root layer's coordinates). Layers in different
    // trees are related through their root layers' coordinates, as if both roots coincided.
    Point convertPointToLayer(Point p, const Layer* layer) const;
    Point convertPointFromLayer(Point p, const Layer* layer) const;
    Rect convertRectToLayer(const Rect& r, const Layer* layer) const;
    Rect convertRectFromLayer(const Rect& r, const Layer* layer) const;
    // This layer's coordinates to its root layer's.
    AffineTransform transformToRoot() const;
    // Whether the point (bounds coordinates) is inside the bounds.
    virtual bool containsPoint(Point p) const;

    // --- appearance ---
    double opacity() const { return opacity_; }
    void setOpacity(double o);
    bool isHidden() const { return hidden_; }
    void setHidden(bool h);
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& c);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);
    // Corners rounded by cornerRadius (RectCorner bits; all by default).
    unsigned maskedCorners() const { return maskedCorners_; }
    void setMaskedCorners(unsigned corners);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(const Color& c);
    // Clips content and sublayers to the (rounded) bounds.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m);
    // The mask's alpha (in this layer's coordinates, by its own frame) cuts this layer out.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask);
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& c);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r);
    double shadowOpacity() const { return shadowOpacity_; }  // 0: no shadow
    void setShadowOpacity(double o);
    // An image drawn in the bounds under the content, placed by contentsGravity.
    const ImagePtr& contents() const;
    void setContents(ImagePtr image);
    // Contents that `provider` gives when they are first drawn or asked for (a GL frame read
    // back only when something shows it); setContents replaces them.
    void setContentsProvider(std::function<ImagePtr()> provider);
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity g);
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // The content's drawer (the view for a backing layer); not owned.
    LayerDelegate* delegate() const { return delegate_; }
    void setDelegate(LayerDelegate* d) { delegate_ = d; }

    // --- drawing ---
    // Marks the content for redrawing at the next render (the content is drawn afresh at every
    // render; the flag tells the window a frame is due).
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    // Draws the content in bounds coordinates: the default asks the delegate.
    virtual void drawInContext(GraphicsContext& ctx);
    // Renders this layer and its sublayers with the context in this layer's coordinates
    // (its own position and transform are not applied; its opacity, mask and shadow are).
    void renderInContext(GraphicsContext& ctx);
    // Renders the layer's bounds into a new image (the window-less snapshot).
    ImagePtr renderToImage(double scale = 1.0, bool opaque = false);

    // --- key paths ---
    // Sets an animatable property by key path: "position", "position.x", "position.y",
    // "bounds", "bounds.origin", "bounds.size", "bounds.size.width", "bounds.size.height",
    // "anchorPoint", "opacity", "transform", "transform.rotation" (= "transform.rotation.z"),
    // "transform.scale", "transform.scale.x", "transform.scale.y", "transform.translation",
    // "transform.translation.x", "transform.translation.y", "backgroundColor", "cornerRadius",
    // "borderWidth", "borderColor", "shadowOpacity", "shadowRadius", "shadowOffset",
    // "shadowColor", "hidden", "frame", plus those of the kind of layer. Transform components
    // are taken apart as scale, then rotation, then translation, and put together again.
    // Throws UiError::UnknownKeyPath or UiError::WrongValueType (phone/ui/UiError.h).
    virtual void setValueForKeyPath(const std::string& keyPath, const LayerValue& value);
    virtual LayerValue valueForKeyPath(const std::string& keyPath) const;
    bool hasKeyPath(const std::string& keyPath) const;

    // Presentation values (what animations show): the renderer draws these instead of the
    // model values; the model stays as set. Clearing brings the model value back on screen.
    void setPresentationValue(const std::string& keyPath, const LayerValue& value);
    void removePresentationValue(const std::string& keyPath);
    void removeAllPresentationValues();
    bool hasPresentationValues() const { return !presentation_.empty(); }
    // The value on screen: the presentation value if any, else the model's.
    LayerValue presentationValueForKeyPath(const std::string& keyPath) const;
    // A detached copy of this layer's own properties (no sublayers) with the presentation
    // values applied.
    std::shared_ptr<Layer> presentationLayer() const;

    // --- animations (stored here, run by the animation classes) ---
    void addAnimation(std::shared_ptr<LayerAnimation> animation, const std::string& key);
    std::shared_ptr<LayerAnimation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // Lets go of every animation without telling anyone: the animation driver's reset, when
    // the clock that would have ended them is gone, so that no completion block (which may hold
    // the layer's own view) keeps it alive.
    void forgetAnimations() { animations_.clear(); }
    std::vector<std::string> animationKeys() const;

protected:
    // A new layer of the same kind with this layer's own properties (no tree, no delegate,
    // no animations). Each kind of layer overrides it.
    virtual std::shared_ptr<Layer> makeCopy() const;
    void copyPropertiesTo(Layer& other) const;
    // How far the layer's own drawing reaches, in its coordinates (the bounds by default).
    virtual Rect contentExtent() const { return bounds_; }

private:
    void attach(const std::shared_ptr<Layer>& layer, size_t index);
    void renderContents(GraphicsContext& ctx);
    void renderInSuperlayer(GraphicsContext& ctx);
    // How far the picture of this subtree reaches, with `shown` as this layer's properties.
    Rect pictureExtent(const Layer& shown) const;

    Layer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    Rect bounds_;
    Point position_;
    Point anchorPoint_{0.5, 0.5};
    AffineTransform transform_;
    double opacity_ = 1;
    bool hidden_ = false;
    Color backgroundColor_ = Color::clear();
    double cornerRadius_ = 0;
    unsigned maskedCorners_ = RectCornerAll;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    bool masksToBounds_ = false;
    std::shared_ptr<Layer> mask_;
    Color shadowColor_ = Color::black();
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    double shadowOpacity_ = 0;
    mutable ImagePtr contents_;
    mutable std::function<ImagePtr()> contentsProvider_;
    ContentsGravity contentsGravity_ = ContentsGravity::Resize;
    std::string name_;
    LayerDelegate* delegate_ = nullptr;
    bool needsDisplay_ = false;
    std::map<std::string, LayerValue> presentation_;
    std::vector<std::pair<std::string, std::shared_ptr<LayerAnimation>>> animations_;
};

}  // namespace phone
