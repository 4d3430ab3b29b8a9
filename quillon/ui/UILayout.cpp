/*
 * Arranges child widgets, clips them to its rectangle, paints a background and routes focus among
 * them. Changes to children, size or type set _doLayoutDirty, and visit runs the pending pass
 * before drawing. Clipping goes through queued render commands that capture this object or its
 * stencil manager, so both must outlive the queue. Focus search moves up and down through nested
 * layouts, with _isFocusPassing telling a layout that focus is being handed to it rather than
 * moved among its children.
 */
#include "quillon/ui/UILayout.h"

#include "quillon/2d/QLDrawNode.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/ui/UILayoutManager.h"
#include "quillon/ui/UIScale9Sprite.h"

namespace quillon::ui {

namespace {
const ObjectFactory::TypeEntry layoutTypeEntry("Layout", &Layout::createInstance);
}  // namespace

Layout::Layout() { _stencilStateManager = new StencilStateManager(); }

Layout::~Layout() {
    QL_SAFE_RELEASE_NULL(_clippingStencil);
    QL_SAFE_DELETE(_stencilStateManager);
}

Layout* Layout::create() { return createAutoreleased<Layout>(); }

Ref* Layout::createInstance() { return Layout::create(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // A layout keeps an explicit size, starting at zero with its anchor at the bottom-left corner,
    // instead of following a renderer's size.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    // Default choice of the child that receives focus; findProperSearchingFunctor may replace it
    // on a later hand-over.
    onPassFocusToChild = [this](FocusDirection direction, Widget* widget) {
        return findNearestChildWidgetIndex(direction, widget);
    };
    return true;
}

std::string Layout::getDescription() const { return "Layout"; }

// --- children ---

void Layout::addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getTag()); }

void Layout::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child->getTag()); }

void Layout::addChild(Node* child, int localZOrder, int tag) {
    // The parameter is supplied before the child is attached, so the widget already fits the
    // current layout type when the next pass reads it.
    if (auto* widget = dynamic_cast<Widget*>(child)) supplyMissingLayoutParameter(widget);
    Widget::addChild(child, localZOrder, tag);
    _doLayoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    if (auto* widget = dynamic_cast<Widget*>(child)) supplyMissingLayoutParameter(widget);
    Widget::addChild(child, localZOrder, name);
    _doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    _doLayoutDirty = true;
}

void Layout::removeAllChildren() {
    Widget::removeAllChildren();
    _doLayoutDirty = true;
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    _doLayoutDirty = true;
}

// Replaces a parameter of the wrong kind as well as a missing one, because dynamic_cast gives null
// for both. A relative parameter under a vertical layout is thus swapped for a fresh linear one,
// and its old settings are dropped. Other layout types leave the child as it is.
void Layout::supplyMissingLayoutParameter(Widget* child) {
    if (!child) return;
    switch (_layoutType) {
        case Type::VERTICAL:
        case Type::HORIZONTAL:
            if (!dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter())) {
                child->setLayoutParameter(LinearLayoutParameter::create());
            }
            break;
        case Type::RELATIVE:
            if (!dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter())) {
                child->setLayoutParameter(RelativeLayoutParameter::create());
            }
            break;
        default: break;
    }
}

// --- layout pass ---

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    for (Node* child : _children) {
        if (auto* widget = dynamic_cast<Widget*>(child)) supplyMissingLayoutParameter(widget);
    }
    _doLayoutDirty = true;
}

void Layout::forceDoLayout() {
    requestDoLayout();
    doLayout();
}

LayoutManager* Layout::createLayoutManager() {
    switch (_layoutType) {
        case Type::VERTICAL: return LinearVerticalLayoutManager::create();
        case Type::HORIZONTAL: return LinearHorizontalLayoutManager::create();
        case Type::RELATIVE: return RelativeLayoutManager::create();
        default: return nullptr;
    }
}

// Runs the pending pass and does nothing when none is requested. Children are sorted first so that
// the manager sees them in their sorted order; a type without a manager is still marked done. The
// flag is cleared last, so a request raised during the pass does not start another.
void Layout::doLayout() {
    if (!_doLayoutDirty) return;
    sortAllChildren();
    if (LayoutManager* manager = createLayoutManager()) manager->doLayout(this);
    _doLayoutDirty = false;
}

// --- scene ---

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden layout skips the layout pass too; a dirty flag that is set waits until the layout
    // is shown.
    if (!_visible) return;
    adaptRenderers();
    doLayout();
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    switch (_clippingType) {
        case ClippingType::STENCIL: stencilClippingVisit(renderer, parentTransform, parentFlags); break;
        case ClippingType::SCISSOR: scissorClippingVisit(renderer, parentTransform, parentFlags); break;
    }
}

void Layout::onEnter() {
    // A true result ends the call here, so the native enter, the stencil's onEnter and the dirty
    // marks below are all skipped.
    if (_scriptKind == 2 && ScriptEngineManager::sendNodeEventToScriptExtended(this, 0)) return;
    Widget::onEnter();
    // The stencil is not in the child list, so its enter and exit have to be forwarded by hand.
    if (_clippingStencil) _clippingStencil->onEnter();
    _doLayoutDirty = true;
    _clippingRectDirty = true;
}

void Layout::onExit() {
    if (_scriptKind == 2 && ScriptEngineManager::sendNodeEventToScriptExtended(this, 1)) return;
    Widget::onExit();
    if (_clippingStencil) _clippingStencil->onExit();
}

void Layout::setCameraMask(unsigned short mask, bool applyChildren) {
    Widget::setCameraMask(mask, applyChildren);
    if (_clippingStencil) _clippingStencil->setCameraMask(mask, applyChildren);
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    // The stencil polygon, the cached clip rectangle and the background sprites hold values
    // derived from the size and would keep the old ones without these updates.
    updateStencilShape();
    _doLayoutDirty = true;
    _clippingRectDirty = true;
    if (_backGroundImage) {
        _backGroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
        fitBackGroundImage();
    }
    if (_colorRender) _colorRender->setContentSize(_contentSize);
    if (_gradientRender) _gradientRender->setContentSize(_contentSize);
}

// --- clipping ---

void Layout::setClippingEnabled(bool enabled) {
    // Keeps the rule that _clippingStencil exists exactly while clipping is on and the type is
    // STENCIL. The early return for an unchanged value protects it: a second enable would replace
    // the retained node without releasing it.
    if (enabled == _clippingEnabled) return;
    _clippingEnabled = enabled;
    if (_clippingType != ClippingType::STENCIL) return;
    if (enabled) {
        _clippingStencil = DrawNode::create();
        // A node created while the layout is already running has missed the layout's onEnter, so
        // it is entered now.
        if (_running) _clippingStencil->onEnter();
        // This retain is what keeps the node alive; it is paired with the release on disable or in
        // the destructor.
        _clippingStencil->retain();
        updateStencilShape();
    } else {
        if (_running) _clippingStencil->onExit();
        QL_SAFE_RELEASE_NULL(_clippingStencil);
    }
}

void Layout::setClippingType(ClippingType type) {
    if (type == _clippingType) return;
    // Clipping is turned off under the old type and on again under the new one, so the stencil
    // node is dropped or made as the type requires. Changing _clippingType first would make the
    // disable step skip the release when leaving STENCIL.
    const bool clippingEnabled = isClippingEnabled();
    setClippingEnabled(false);
    _clippingType = type;
    setClippingEnabled(clippingEnabled);
}

void Layout::updateStencilShape() {
    if (!_clippingStencil || !_clippingEnabled || _clippingType != ClippingType::STENCIL) return;
    _clippingStencil->clear();
    const Vec2 rect[4] = {Vec2(0, 0), Vec2(_contentSize.width, 0), Vec2(_contentSize.width, _contentSize.height),
                          Vec2(0, _contentSize.height)};
    const Color4F green(0, 1, 0, 1);
    _clippingStencil->drawPolygon(rect, 4, green, 0, green);
}

// Queues the drawing in a fixed order inside one group: onBeforeVisit, the stencil rectangle,
// onAfterDrawStencil, the children, onAfterVisit. The callbacks run when the renderer reaches
// them, not during this method, so the order of the addCommand calls is what makes the clipping
// work. The group and the matrix pushed here are popped at the end and must stay balanced.
void Layout::stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    QLASSERT(director != nullptr, "Director is null when setting matrix stack");
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    StencilStateManager* manager = _stencilStateManager;
    _beforeVisitCmdStencil.init(_globalZOrder);
    _beforeVisitCmdStencil.func = [manager] { manager->onBeforeVisit(); };
    renderer->addCommand(&_beforeVisitCmdStencil);

    _clippingStencil->visit(renderer, _modelViewTransform, flags);
    // The stencil is the layout's own rectangle, drawn without a border.
    manager->resetStencilBounds();
    manager->addStencilBounds(_modelViewTransform * _clippingStencil->getNodeToParentTransform(),
                              Rect(Vec2::ZERO, _contentSize));

    _afterDrawStencilCmd.init(_globalZOrder);
    _afterDrawStencilCmd.func = [manager] { manager->onAfterDrawStencil(); };
    renderer->addCommand(&_afterDrawStencilCmd);

    visitChildrenAroundDraw(renderer, flags, true);

    _afterVisitCmdStencil.init(_globalZOrder);
    _afterVisitCmdStencil.func = [manager] { manager->onAfterVisit(); };
    renderer->addCommand(&_afterVisitCmdStencil);

    renderer->popGroup();
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Layout::scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A change in the parent's transform can move this rectangle on screen, so the cached one is
    // dropped before the callback reads it.
    if (parentFlags & VISIT_DIRTY_MASK) _clippingRectDirty = true;
    _beforeVisitCmdScissor.init(_globalZOrder);
    _beforeVisitCmdScissor.func = [this] { onBeforeVisitScissor(); };
    renderer->addCommand(&_beforeVisitCmdScissor);
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
    _afterVisitCmdScissor.init(_globalZOrder);
    _afterVisitCmdScissor.func = [this] { onAfterVisitScissor(); };
    renderer->addCommand(&_afterVisitCmdScissor);
}

// Saves the scissor state and rectangle in force, then applies this layout's own.
// onAfterVisitScissor reads both saved values, so the two callbacks must run as a pair around the
// children; with nesting, the inner layout thereby gives the outer one its rectangle back.
void Layout::onBeforeVisitScissor() {
    GLView* glview = Director::getInstance()->getOpenGLView();
    if (!glview) return;
    _scissorOldState = glview->isScissorEnabled();
    if (!_scissorOldState) glEnable(GL_SCISSOR_TEST);
    const Rect clippingRect = getClippingRect();
    _clippingOldRect = glview->getScissorRect();
    if (!_clippingOldRect.equals(clippingRect)) {
        glview->setScissorInPoints(clippingRect.origin.x, clippingRect.origin.y, clippingRect.size.width,
                                   clippingRect.size.height);
    }
}

void Layout::onAfterVisitScissor() {
    GLView* glview = Director::getInstance()->getOpenGLView();
    if (!glview) return;
    // If scissoring was on already, an outer user still needs it: its rectangle comes back and the
    // test stays enabled. Otherwise the test is switched off and the rectangle is left as it is.
    if (_scissorOldState) {
        if (!_clippingOldRect.equals(_clippingRect)) {
            glview->setScissorInPoints(_clippingOldRect.origin.x, _clippingOldRect.origin.y,
                                       _clippingOldRect.size.width, _clippingOldRect.size.height);
        }
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Returns the rectangle in world coordinates, cached until the dirty flag is set. With a clipping
// ancestor the result is the overlap of both rectangles, and since that ancestor's rectangle is
// found the same way, the limits of its own ancestors carry through.
const Rect& Layout::getClippingRect() {
    if (!_clippingRectDirty) return _clippingRect;
    // The world position of the local origin is already the bottom-left corner of the
    // rectangle, whatever the anchor: the anchor is not subtracted again.
    const Vec2 worldPos = convertToWorldSpace(Vec2::ZERO);
    const AffineTransform t = getNodeToWorldAffineTransform();
    // The fields t.a and t.d are the horizontal and vertical scale as long as nothing in the chain
    // is rotated or skewed: a width of 200 under a scale of 0.5 becomes 100.
    const float scissorWidth = _contentSize.width * t.a;
    const float scissorHeight = _contentSize.height * t.d;
    // The clipping parent is looked up afresh every time: a layout moved to another parent
    // never clips against the old one, and no pointer to an ancestor is kept.
    Layout* clippingParent = nullptr;
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        // The first ancestor that is not a Layout ends the search, so clipping above it is not
        // taken into account.
        if (!layout) break;
        if (layout->isClippingEnabled()) {
            clippingParent = layout;
            break;
        }
    }
    if (clippingParent) {
        const Rect parentRect = clippingParent->getClippingRect();
        float finalX = worldPos.x, finalY = worldPos.y;
        float finalWidth = scissorWidth, finalHeight = scissorHeight;
        // Worked on the x axis: a child from 10 to 110 inside a parent from 30 to 80 has
        // leftOffset -20, so finalX is 30 and the width 80; rightOffset is 30 and the width ends
        // at 50. The y axis follows the same steps.
        const float leftOffset = worldPos.x - parentRect.origin.x;
        if (leftOffset < 0.0f) {
            finalX = parentRect.origin.x;
            finalWidth += leftOffset;
        }
        const float rightOffset = (worldPos.x + scissorWidth) - (parentRect.origin.x + parentRect.size.width);
        if (rightOffset > 0.0f) finalWidth -= rightOffset;
        const float topOffset = (worldPos.y + scissorHeight) - (parentRect.origin.y + parentRect.size.height);
        if (topOffset > 0.0f) finalHeight -= topOffset;
        const float bottomOffset = worldPos.y - parentRect.origin.y;
        if (bottomOffset < 0.0f) {
            finalY = parentRect.origin.y;
            finalHeight += bottomOffset;
        }
        // Rectangles that do not meet give a negative size: a child from 0 to 10 against a parent
        // from 50 to 100 reaches -40. Zero leaves nothing visible instead.
        if (finalWidth < 0.0f) finalWidth = 0.0f;
        if (finalHeight < 0.0f) finalHeight = 0.0f;
        _clippingRect = Rect(finalX, finalY, finalWidth, finalHeight);
    } else {
        _clippingRect = Rect(worldPos.x, worldPos.y, scissorWidth, scissorHeight);
    }
    _clippingRectDirty = false;
    return _clippingRect;
}

// --- background colour ---

void Layout::removeBackGroundColorRenderers(BackGroundColorType type) {
    // NONE stands for both kinds here, so it clears whichever renderer exists.
    const bool solid = type == BackGroundColorType::NONE || type == BackGroundColorType::SOLID;
    const bool gradient = type == BackGroundColorType::NONE || type == BackGroundColorType::GRADIENT;
    if (solid && _colorRender) {
        removeProtectedChild(_colorRender, true);
        _colorRender = nullptr;
    }
    if (gradient && _gradientRender) {
        removeProtectedChild(_gradientRender, true);
        _gradientRender = nullptr;
    }
}

// Builds the node from the stored colours, opacity and vector, so values set while no such node
// existed take effect now. The order of -2 places it behind the background image at -1.
void Layout::addBackGroundColorRenderer(BackGroundColorType type) {
    switch (type) {
        case BackGroundColorType::SOLID:
            _colorRender = LayerColor::create();
            _colorRender->setContentSize(_contentSize);
            _colorRender->setOpacity(_colorOpacity);
            _colorRender->setColor(_color);
            addProtectedChild(_colorRender, -2, -1);
            break;
        case BackGroundColorType::GRADIENT:
            _gradientRender = LayerGradient::create();
            _gradientRender->setContentSize(_contentSize);
            _gradientRender->setOpacity(_colorOpacity);
            _gradientRender->setStartColor(_gradientStartColor);
            _gradientRender->setEndColor(_gradientEndColor);
            _gradientRender->setVector(_alongVector);
            addProtectedChild(_gradientRender, -2, -1);
            break;
        default: break;
    }
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    if (_colorType == type) return;
    removeBackGroundColorRenderers(_colorType);
    _colorType = type;
    addBackGroundColorRenderer(type);
}

void Layout::setBackGroundColor(const Color3B& color) {
    _color = color;
    if (_colorRender) _colorRender->setColor(color);
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    _gradientStartColor = startColor;
    if (_gradientRender) _gradientRender->setStartColor(startColor);
    _gradientEndColor = endColor;
    if (_gradientRender) _gradientRender->setEndColor(endColor);
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    _colorOpacity = opacity;
    switch (_colorType) {
        case BackGroundColorType::SOLID:
            if (_colorRender) _colorRender->setOpacity(opacity);
            break;
        case BackGroundColorType::GRADIENT:
            if (_gradientRender) _gradientRender->setOpacity(opacity);
            break;
        default: break;
    }
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
    _alongVector = vector;
    if (_gradientRender) _gradientRender->setVector(vector);
}

// --- cloning ---

Widget* Layout::createCloneInstance() { return Layout::create(); }

void Layout::copyClonedWidgetChildren(Widget* model) { Widget::copyClonedWidgetChildren(model); }

// Goes through the setters so that the clone builds its own renderers and stencil. Slicing is
// switched on before the image is loaded and the insets follow, as setBackGroundImageCapInsets
// passes them on while slicing is enabled. A model that is not a Layout changes nothing.
void Layout::copySpecialProperties(Widget* widget) {
    auto* layout = dynamic_cast<Layout*>(widget);
    if (!layout) return;
    setBackGroundImageScale9Enabled(layout->_backGroundScale9Enabled);
    setBackGroundImage(layout->_backGroundImageFileName, layout->_bgImageTexType);
    setBackGroundImageCapInsets(layout->_backGroundImageCapInsets);
    setBackGroundColorType(layout->_colorType);
    setBackGroundColor(layout->_color);
    setBackGroundColor(layout->_gradientStartColor, layout->_gradientEndColor);
    setBackGroundColorOpacity(layout->_colorOpacity);
    setBackGroundColorVector(layout->_alongVector);
    setLayoutType(layout->_layoutType);
    setClippingEnabled(layout->_clippingEnabled);
    setClippingType(layout->_clippingType);
    _loopFocus = layout->_loopFocus;
    _passFocusToChild = layout->_passFocusToChild;
    _isInterceptTouch = layout->_isInterceptTouch;
}


// --- background image ---

void Layout::createBackGroundImageRenderer() {
    _backGroundImage = Scale9Sprite::create();
    _backGroundImage->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_backGroundImage, -1, -1);
    _backGroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

void Layout::fitBackGroundImage() {
    if (!_backGroundImage) return;
    // Sliced, the image fills the layout; otherwise it keeps its texture size and stays centred.
    _backGroundImage->setPreferredSize(_backGroundScale9Enabled ? _contentSize : _backGroundImageTextureSize);
}

void Layout::loadBackGroundImage() {
    loadTextureIntoRenderer(_backGroundImage, _backGroundImageFileName, _bgImageTexType);
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (_backGroundScale9Enabled == enabled) return;
    _backGroundScale9Enabled = enabled;
    if (!_backGroundImage) {
        createBackGroundImageRenderer();
        if (!_backGroundImageFileName.empty()) loadBackGroundImage();
    }
    _backGroundImage->setRenderingType(enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE);
    fitBackGroundImage();
    setBackGroundImageCapInsets(_backGroundImageCapInsets);
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) return;
    if (!_backGroundImage) {
        createBackGroundImageRenderer();
        _backGroundImage->setRenderingType(_backGroundScale9Enabled ? Scale9Sprite::RenderingType::SLICE
                                                                    : Scale9Sprite::RenderingType::SIMPLE);
    }
    _backGroundImageFileName = fileName;
    _bgImageTexType = texType;
    loadBackGroundImage();
    // The texture's size is read straight after loading, before fitBackGroundImage can stretch the
    // sprite over the layout.
    _backGroundImageTextureSize = _backGroundImage->getContentSize();
    _backGroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    fitBackGroundImage();
    _backGroundImage->setColor(_backGroundImageColor);
    _backGroundImage->setOpacity(_backGroundImageOpacity);
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    // Insets given while slicing is off are kept here and handed over later by
    // setBackGroundImageScale9Enabled.
    _backGroundImageCapInsets = capInsets;
    if (_backGroundScale9Enabled && _backGroundImage) _backGroundImage->setCapInsets(capInsets);
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    _backGroundImageColor = color;
    if (_backGroundImage) _backGroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(uint8_t opacity) {
    _backGroundImageOpacity = opacity;
    if (_backGroundImage) _backGroundImage->setOpacity(opacity);
}

// --- focus navigation ---

namespace {
// Start value of the distance searches, negated for the farthest, and their result when a subtree
// has nothing focusable; the strict comparisons then never pick that subtree.
constexpr float kLayoutFocusFarAway = 3.4028235e38f;

bool layoutFocusable(Node* node) {
    auto* widget = dynamic_cast<Widget*>(node);
    return widget && widget->isFocusEnabled();
}
}  // namespace

// Estimates the extent of the content from the children, since a layout's content size need not
// match what it holds. Sizes are summed on both axes, with half of the margins added for plain
// widgets, and nested layouts contribute their own estimate.
Size Layout::accumulatedLayoutSize() const {
    Size sum;
    int widgetCount = 0;
    for (Node* child : _children) {
        if (auto* layout = dynamic_cast<Layout*>(child)) {
            sum = sum + layout->accumulatedLayoutSize();
        } else if (auto* widget = dynamic_cast<Widget*>(child)) {
            ++widgetCount;
            Size size = widget->getContentSize();
            if (LayoutParameter* parameter = widget->getLayoutParameter()) {
                const Margin& m = parameter->getMargin();
                size = size + Size((m.left + m.right) * 0.5f, (m.top + m.bottom) * 0.5f);
            }
            sum = sum + size;
        }
    }
    // Across the line the size is the average over the plain widgets.
    if (widgetCount > 0) {
        const float n = static_cast<float>(widgetCount);
        // Subtracting n - 1 shares leaves one: widget heights 40 and 60 in a row sum to 100, and
        // 100 - 50 * 1 leaves 50.
        if (_layoutType == Type::HORIZONTAL) sum.height -= sum.height / n * (n - 1);
        if (_layoutType == Type::VERTICAL) sum.width -= sum.width / n * (n - 1);
    }
    return sum;
}

Vec2 Layout::worldCentreOf(Widget* widget) const {
    // For a layout this is the centre of the estimated content, measured from its origin, which
    // may differ from the centre of its own rectangle.
    auto* layout = dynamic_cast<Layout*>(widget);
    const Size size = layout ? layout->accumulatedLayoutSize() : widget->getContentSize();
    return widget->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// Looks into nested layouts whether or not they are focusable themselves, and measures plain
// widgets between centres in world space, so that widgets under different parents can be compared.
float Layout::nearestFocusDistance(Widget* baseWidget) const {
    float distance = kLayoutFocusFarAway;
    const Vec2 widgetPosition = worldCentreOf(baseWidget);
    for (Node* node : _children) {
        float length;
        if (auto* layout = dynamic_cast<Layout*>(node)) {
            length = layout->nearestFocusDistance(baseWidget);
        } else if (layoutFocusable(node)) {
            length = (worldCentreOf(static_cast<Widget*>(node)) - widgetPosition).length();
        } else {
            continue;
        }
        if (length < distance) distance = length;
    }
    return distance;
}

float Layout::farthestFocusDistance(Widget* baseWidget) const {
    float distance = -kLayoutFocusFarAway;
    const Vec2 widgetPosition = worldCentreOf(baseWidget);
    for (Node* node : _children) {
        float length;
        if (auto* layout = dynamic_cast<Layout*>(node)) {
            length = layout->farthestFocusDistance(baseWidget);
        } else if (layoutFocusable(node)) {
            length = (worldCentreOf(static_cast<Widget*>(node)) - widgetPosition).length();
        } else {
            continue;
        }
        if (length > distance) distance = length;
    }
    return distance;
}

int Layout::findFirstFocusEnabledWidgetIndex() {
    for (ssize_t i = 0; i < static_cast<ssize_t>(_children.size()); ++i) {
        if (layoutFocusable(_children.at(i))) return static_cast<int>(i);
    }
    QLREPORT(false, "invalide operation");
    return 0;
}

int Layout::findNearestChildWidgetIndex(FocusDirection direction, Widget* baseWidget) {
    return findChildWidgetIndexByDistance(direction, baseWidget, false);
}

int Layout::findFarthestChildWidgetIndex(FocusDirection direction, Widget* baseWidget) {
    return findChildWidgetIndexByDistance(direction, baseWidget, true);
}

// Picks the focusable child whose distance to baseWidget is smallest or largest; the direction is
// checked but does not steer the choice. On equal distances the lower index stays, and 0 is
// returned when nothing qualifies. Without a base, or with the layout itself as base, there is no
// distance to compare and the first focusable child is taken.
int Layout::findChildWidgetIndexByDistance(FocusDirection direction, Widget* baseWidget, bool farthest) {
    if (!baseWidget || baseWidget == this) return findFirstFocusEnabledWidgetIndex();
    const int d = static_cast<int>(direction);
    QLREPORT(d >= 0 && d <= 3, "invalid focus direction!!!");
    int found = 0;
    float distance = farthest ? -kLayoutFocusFarAway : kLayoutFocusFarAway;
    const Vec2 widgetPosition = worldCentreOf(baseWidget);
    for (ssize_t i = 0; i < static_cast<ssize_t>(_children.size()); ++i) {
        Node* node = _children.at(i);
        if (!layoutFocusable(node)) continue;
        auto* widget = static_cast<Widget*>(node);
        float length;
        if (auto* layout = dynamic_cast<Layout*>(widget)) {
            length = farthest ? layout->farthestFocusDistance(baseWidget) : layout->nearestFocusDistance(baseWidget);
        } else {
            length = (worldCentreOf(widget) - widgetPosition).length();
        }
        if (farthest ? length > distance : length < distance) {
            found = static_cast<int>(i);
            distance = length;
        }
    }
    return found;
}

Widget* Layout::firstPlainChildWidget() {
    for (Node* node : _children) {
        if (auto* layout = dynamic_cast<Layout*>(node)) {
            if (Widget* found = layout->firstPlainChildWidget()) return found;
        } else if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

// Decides from which end focus enters this layout, by comparing the base with the first plain
// widget. Going LEFT from x 300 with that widget at x 100, the layout lies ahead and the nearest
// child is chosen; from x 50 it lies behind, as after wrapping round, so the farthest is chosen. A
// null base leaves the current functor in place.
void Layout::findProperSearchingFunctor(FocusDirection direction, Widget* baseWidget) {
    if (!baseWidget) return;
    Widget* first = firstPlainChildWidget();
    // A subtree without a plain widget has nothing to compare against: the nearest child serves.
    if (!first) {
        onPassFocusToChild = [this](FocusDirection d, Widget* w) { return findNearestChildWidgetIndex(d, w); };
        return;
    }
    const Vec2 previous = worldCentreOf(baseWidget);
    const Vec2 widget = worldCentreOf(first);
    bool nearest;
    switch (direction) {
        case FocusDirection::LEFT: nearest = previous.x > widget.x; break;
        case FocusDirection::RIGHT: nearest = previous.x <= widget.x; break;
        case FocusDirection::UP: nearest = previous.y < widget.y; break;
        case FocusDirection::DOWN: nearest = previous.y > widget.y; break;
        default:
            QLREPORT(false, "invalid direction!");
            return;
    }
    if (nearest) {
        onPassFocusToChild = [this](FocusDirection d, Widget* w) { return findNearestChildWidgetIndex(d, w); };
    } else {
        onPassFocusToChild = [this](FocusDirection d, Widget* w) { return findFarthestChildWidgetIndex(d, w); };
    }
}

// Searches forward from index and then wraps to the front: with 4 children and index 2 the order
// is 2, 3, 0, 1. An index past the end becomes a scan from 0, and null means there is no widget
// child. The index must not be negative.
Widget* Layout::childWidgetFromIndex(ssize_t index) const {
    const ssize_t size = static_cast<ssize_t>(_children.size());
    for (ssize_t i = index; i < size; ++i) {
        if (auto* widget = dynamic_cast<Widget*>(_children.at(i))) return widget;
    }
    for (ssize_t i = 0; i < index && i < size; ++i) {
        if (auto* widget = dynamic_cast<Widget*>(_children.at(i))) return widget;
    }
    return nullptr;
}

// True when no enclosing layout offers a further child in this direction. An edge position settles
// the matter for one level only, and a layout running across the direction has no say, so in both
// cases the question moves up to the parent. The climb ends at a parent that is not a Layout.
bool Layout::isLastWidgetInContainer(Widget* widget, FocusDirection direction) const {
    auto* parent = dynamic_cast<Layout*>(widget->getParent());
    if (!parent) return true;
    const Vector<Node*>& container = parent->getChildren();
    const ssize_t index = container.getIndex(widget);
    const ssize_t last = static_cast<ssize_t>(container.size()) - 1;
    switch (parent->getLayoutType()) {
        case Type::HORIZONTAL:
            if (direction == FocusDirection::LEFT && index != 0) return false;
            if (direction == FocusDirection::RIGHT && index != last) return false;
            if (static_cast<int>(direction) < 0 || static_cast<int>(direction) > 3) return false;
            break;
        case Type::VERTICAL:
            if (direction == FocusDirection::UP && index != 0) return false;
            if (direction == FocusDirection::DOWN && index != last) return false;
            if (static_cast<int>(direction) < 0 || static_cast<int>(direction) > 3) return false;
            break;
        default:
            QLREPORT(false, "invalid layout Type");
            return false;
    }
    return isLastWidgetInContainer(parent, direction);
}

// Climbs until it finds a looping layout whose axis matches the direction; a looping row does not
// help a move UP or DOWN.
bool Layout::isWidgetAncestorSupportLoopFocus(Widget* widget, FocusDirection direction) const {
    auto* parent = dynamic_cast<Layout*>(widget->getParent());
    if (!parent) return false;
    if (parent->isLoopFocus()) {
        switch (parent->getLayoutType()) {
            case Type::HORIZONTAL:
                if (direction == FocusDirection::LEFT || direction == FocusDirection::RIGHT) return true;
                break;
            case Type::VERTICAL:
                if (direction == FocusDirection::UP || direction == FocusDirection::DOWN) return true;
                break;
            default:
                QLREPORT(false, "invalid layout type");
                return false;
        }
    }
    return isWidgetAncestorSupportLoopFocus(parent, direction);
}

bool Layout::hasFocusEnabledChild() const {
    for (Node* node : _children) {
        if (layoutFocusable(node)) return true;
    }
    return false;
}

Widget* Layout::handFocusToChild(FocusDirection direction, Widget* current) {
    // A Layout as the result tells findNextFocusedWidget that no plain widget took the focus, and
    // it then asks the parent.
    if (!hasFocusEnabledChild()) return this;
    Widget* previousWidget = getFocusedWidget();
    findProperSearchingFunctor(direction, previousWidget);
    const int index = onPassFocusToChild ? onPassFocusToChild(direction, previousWidget) : findFirstFocusEnabledWidgetIndex();
    Widget* widget = childWidgetFromIndex(index);
    if (!widget) return this;
    if (auto* layout = dynamic_cast<Layout*>(widget)) {
        // Without the flag, a nested layout that is not focused itself would treat the call as a
        // move among its own children instead of choosing one to enter.
        layout->_isFocusPassing = true;
        return layout->findNextFocusedWidget(direction, layout);
    }
    dispatchFocusEvent(current, widget);
    return widget;
}

// A focusable layout is entered, a focusable plain widget gets the focus event, and anything else
// is stepped over with the count raised by one, which is what ends the mutual recursion with
// focusSiblingChild.
Widget* Layout::focusOnChildOrStepOn(Widget* widget, FocusDirection direction, Widget* current, bool previous,
                                     size_t steps) {
    if (widget->isFocusEnabled()) {
        if (auto* layout = dynamic_cast<Layout*>(widget)) {
            layout->_isFocusPassing = true;
            return layout->findNextFocusedWidget(direction, layout);
        }
        dispatchFocusEvent(current, widget);
        return widget;
    }
    return focusSiblingChild(direction, widget, steps + 1, previous);
}

Widget* Layout::focusSiblingChild(FocusDirection direction, Widget* current, size_t steps, bool previous) {
    // Stepping past children that are not focusable can wrap round to where it started: the
    // search gives up once it has looked at every child.
    if (steps > static_cast<size_t>(_children.size())) return current;
    const ssize_t count = static_cast<ssize_t>(_children.size());
    const ssize_t siblingIndex = _children.getIndex(current) + (previous ? -1 : 1);
    if (siblingIndex >= 0 && siblingIndex < count) {
        Widget* widget = childWidgetFromIndex(siblingIndex);
        if (!widget) return current;
        return focusOnChildOrStepOn(widget, direction, current, previous, steps);
    }
    // Past either end without looping, the move goes to the base class if an outer layout may
    // still take it; otherwise focus stays where it is. The focused widget is returned unless
    // current is itself a Layout.
    if (!_loopFocus) {
        if (!isLastWidgetInContainer(current, direction) || isWidgetAncestorSupportLoopFocus(this, direction)) {
            return Widget::findNextFocusedWidget(direction, this);
        }
        return dynamic_cast<Layout*>(current) ? current : getFocusedWidget();
    }
    if (!hasFocusEnabledChild()) return dynamic_cast<Layout*>(current) ? current : getFocusedWidget();
    // Looping round: from the first child to the last, or from the last to the first.
    Widget* widget = childWidgetFromIndex(previous ? count - 1 : 0);
    if (!widget) return current;
    return focusOnChildOrStepOn(widget, direction, current, previous, steps);
}

// Has two roles. While the layout is focused or flagged, focus is handed down to a child or,
// failing that, up to the parent. Otherwise focus sits on a descendant given as current, and the
// layout moves it along its axis. Calls that climb pass this as the new current, so the parent
// works relative to the child the search came from.
Widget* Layout::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    if (_isFocusPassing || isFocused()) {
        auto* parent = dynamic_cast<Layout*>(getParent());
        // Cleared before the recursion so that the flag serves for a single hand-over.
        _isFocusPassing = false;
        if (_passFocusToChild) {
            Widget* widget = handFocusToChild(direction, current);
            if (dynamic_cast<Layout*>(widget) && parent) {
                parent->_isFocusPassing = true;
                return parent->findNextFocusedWidget(direction, this);
            }
            return widget;
        }
        if (!parent) return this;
        parent->_isFocusPassing = true;
        return parent->findNextFocusedWidget(direction, this);
    }
    // The search starts from the focused widget or from a layout it climbed through; a plain
    // widget without focus is returned untouched.
    if (current && !current->isFocused() && !dynamic_cast<Layout*>(current)) return current;
    // Leaving this layout across its axis: focus stays unless an enclosing layout takes it on.
    auto leave = [&]() -> Widget* {
        if (isLastWidgetInContainer(this, direction) && !isWidgetAncestorSupportLoopFocus(current, direction)) {
            return current;
        }
        return Widget::findNextFocusedWidget(direction, this);
    };
    // The axis decides: a row steps on LEFT and RIGHT, a column on UP and DOWN, and the crosswise
    // pair leaves the layout. Other types have no single axis to step along and return current.
    switch (_layoutType) {
        case Type::HORIZONTAL:
            switch (direction) {
                case FocusDirection::LEFT: return focusPreviousChild(direction, current);
                case FocusDirection::RIGHT: return focusNextChild(direction, current);
                case FocusDirection::UP:
                case FocusDirection::DOWN: return leave();
            }
            QLREPORT(false, "Invalid Focus Direction");
            return current;
        case Type::VERTICAL:
            switch (direction) {
                case FocusDirection::UP: return focusPreviousChild(direction, current);
                case FocusDirection::DOWN: return focusNextChild(direction, current);
                case FocusDirection::LEFT:
                case FocusDirection::RIGHT: return leave();
            }
            QLREPORT(false, "Invalid Focus Direction");
            return current;
        default:
            QLREPORT(false, "Un Supported Layout type, please use VBox and HBox instead!!!");
            return current;
    }
}

}  // namespace quillon::ui
