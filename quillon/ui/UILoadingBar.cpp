/*
 * Draws a percentage as a bar made from one Scale9Sprite child. Loading an image runs
 * setupTexture, which records the full image size, works out the bar's length in
 * barRendererScaleChangedWithSize and then draws the current percentage through updateProgressBar.
 * Later changes of percentage redraw against that recorded size and length, whereas a change of
 * the widget's size just sets a dirty flag that adaptRenderers acts on. The direction decides
 * which edge of the renderer is pinned, by anchor point and position together. initRenderer has to
 * run before the methods that draw, since they work on the renderer it creates.
 */
#include "quillon/ui/UILoadingBar.h"

#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/ui/UIHelper.h"
#include "quillon/ui/UIScale9Sprite.h"

namespace quillon::ui {

namespace {
const ObjectFactory::TypeEntry loadingBarTypeEntry("LoadingBar", &LoadingBar::createInstance);
}  // namespace

LoadingBar::~LoadingBar() = default;

LoadingBar* LoadingBar::create() { return createAutoreleased<LoadingBar>(); }

Ref* LoadingBar::createInstance() { return LoadingBar::create(); }

std::string LoadingBar::getDescription() const { return "LoadingBar"; }

void LoadingBar::initRenderer() {
    _barRenderer = Scale9Sprite::create();
    _barRenderer->setScale9Enabled(false);
    addProtectedChild(_barRenderer, -1, -1);
    // Matches the default direction LEFT. setDirection returns early for an unchanged direction,
    // so the initial anchor has to be set here.
    _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
}

void LoadingBar::setDirection(Direction direction) {
    if (_direction == direction) return;
    _direction = direction;
    switch (_direction) {
        case Direction::LEFT:
            _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
            _barRenderer->setPosition(Vec2(0.0f, _contentSize.height * 0.5f));
            break;
        case Direction::RIGHT:
            _barRenderer->setAnchorPoint(Vec2(1.0f, 0.5f));
            // The right edge is pinned at the full length, so a narrower fill leaves its gap on
            // the left.
            _barRenderer->setPosition(Vec2(_totalLength, _contentSize.height * 0.5f));
            break;
    }
    updateFlippedX();
}

void LoadingBar::updateFlippedX() {
    if (_scale9Enabled) return;
    if (Sprite* sprite = _barRenderer->getSprite()) sprite->setFlippedX(_direction != Direction::LEFT);
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    if (texture.empty()) return;
    _textureFile = texture;
    _renderBarTexType = texType;
    loadTextureIntoRenderer(_barRenderer, texture, texType);
    // A widget that keeps its own size but has none yet takes over the size of the image.
    if (!_ignoreSize && _customSize.equals(Size::ZERO)) _customSize = _barRenderer->getContentSize();
    setupTexture();
}

void LoadingBar::loadTexture(SpriteFrame* spriteFrame) {
    _barRenderer->initWithSpriteFrame(spriteFrame);
    setupTexture();
}

void LoadingBar::setupTexture() {
    // Must come first: the length, the scale and the filled width below are computed from this
    // full image size.
    _barRendererTextureSize = _barRenderer->getContentSize();
    _barRenderer->setAnchorPoint(_direction == Direction::LEFT ? Vec2(0.0f, 0.5f) : Vec2(1.0f, 0.5f));
    updateFlippedX();
    _barRenderer->setCapInsets(_capInsets);
    reapplyColorAndOpacity();
    barRendererScaleChangedWithSize();
    updateContentSizeWithTextureSize(_barRendererTextureSize);
    updateProgressBar();
    _barRendererAdaptDirty = true;
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    switchIgnoreSizeForScale9(_scale9Enabled, _prevIgnoreSize);
    // Runs after the flag is switched, because setCapInsets hands the insets to the renderer only
    // in sliced mode.
    setCapInsets(_capInsets);
    updateProgressBar();
    _barRendererAdaptDirty = true;
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    _capInsets = Helper::restrictCapInsetRect(capInsets, _barRendererTextureSize);
    if (_scale9Enabled) _barRenderer->setCapInsets(_capInsets);
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    // In sliced mode a request to follow the image size is dropped, and _prevIgnoreSize keeps its
    // value.
    if (_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

void LoadingBar::setPercent(float percent) {
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    if (_percent == percent) return;
    _percent = percent;
    if (_totalLength > 0) updateProgressBar();
}

void LoadingBar::updateProgressBar() {
    if (_scale9Enabled) {
        updateSlicedBarSize();
        return;
    }
    if (Sprite* sprite = _barRenderer->getSprite()) {
        const float fraction = _percent / 100.0f;
        Rect rect = sprite->getTextureRect();
        // Computed from the full image width, not from the rect's present width, so successive
        // changes do not multiply. An image 200 wide shows 50 at 25 percent and then 100 at 50
        // percent.
        rect.size.width = _barRendererTextureSize.width * fraction;
        sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
    }
}

void LoadingBar::updateSlicedBarSize() {
    // With a length of 300, 40 percent gives a width of 120; the height is the widget's own.
    _barRenderer->setPreferredSize(Size(_percent / 100.0f * _totalLength, _contentSize.height));
}

Node* LoadingBar::getVirtualRenderer() { return _barRenderer; }

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    _barRendererAdaptDirty = true;
}

void LoadingBar::adaptRenderers() {
    if (!_barRendererAdaptDirty) return;
    barRendererScaleChangedWithSize();
    _barRendererAdaptDirty = false;
}

// Sets _totalLength, which the sliced fill and the RIGHT position depend on. The length is the
// image's width when the widget follows the image unsliced, and the content width when the size is
// unified or the widget's own; a sliced bar that ignores its size keeps the length it had.
void LoadingBar::barRendererScaleChangedWithSize() {
    if (_unifySize) {
        _totalLength = _contentSize.width;
    } else if (_ignoreSize) {
        if (!_scale9Enabled) {
            _totalLength = _barRendererTextureSize.width;
            _barRenderer->setScale(1.0f);
        }
    } else {
        _totalLength = _contentSize.width;
        if (_scale9Enabled) {
            updateSlicedBarSize();
            _barRenderer->setScale(1.0f);
        } else {
            if (!scaleRendererToSize(_barRenderer, _contentSize, _barRendererTextureSize)) return;
        }
    }
    switch (_direction) {
        case Direction::LEFT: _barRenderer->setPosition(Vec2(0.0f, _contentSize.height * 0.5f)); break;
        case Direction::RIGHT: _barRenderer->setPosition(Vec2(_totalLength, _contentSize.height * 0.5f)); break;
    }
}

Widget* LoadingBar::createCloneInstance() { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<LoadingBar*>(widget);
    if (!model) return;
    // Copied before setScale9Enabled, which passes it on to switchIgnoreSizeForScale9.
    _prevIgnoreSize = model->_prevIgnoreSize;
    setScale9Enabled(model->_scale9Enabled);
    if (Sprite* sprite = model->_barRenderer->getSprite()) loadTexture(sprite->getSpriteFrame());
    // Follows the image load, because the insets are restricted against the loaded image's size.
    setCapInsets(model->_capInsets);
    setPercent(model->_percent);
    setDirection(model->_direction);
}

}  // namespace quillon::ui
