/*
 * Shows an image through one Scale9Sprite that initRenderer creates and the other methods change.
 * Loading a texture or changing the size marks the renderer dirty, and adaptRenderers later fits
 * it to the content size. Cap insets are limited by the size of the loaded image, so they are best
 * set after the load.
 */
#include "quillon/ui/UIImageView.h"

#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/ui/UIHelper.h"
#include "quillon/ui/UIScale9Sprite.h"

namespace quillon::ui {

namespace {
const ObjectFactory::TypeEntry imageViewTypeEntry("ImageView", &ImageView::createInstance);
}  // namespace

ImageView::~ImageView() = default;

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    return createAutoreleased<ImageView>([&](ImageView* v) { return v->init(imageFileName, texType); });
}

Ref* ImageView::createInstance() { return ImageView::create(); }

bool ImageView::init() {
    if (!Widget::init()) return false;
    _imageTexType = TextureResType::LOCAL;
    return true;
}

bool ImageView::init(const std::string& imageFileName, TextureResType texType) {
    if (!Widget::init()) return false;
    loadTexture(imageFileName, texType);
    return true;
}

std::string ImageView::getDescription() const { return "ImageView"; }

void ImageView::initRenderer() {
    _imageRenderer = Scale9Sprite::create();
    _imageRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_imageRenderer, -1, -1);
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) return;
    _textureFile = fileName;
    _imageTexType = texType;
    loadTextureIntoRenderer(_imageRenderer, fileName, texType);
    // With a custom size in force but still zero, the image's own size is adopted; otherwise the
    // widget would keep a size of zero.
    if (!_ignoreSize && _customSize.equals(Size::ZERO)) _customSize = _imageRenderer->getContentSize();
    applyTexture();
}

void ImageView::loadTexture(SpriteFrame* spriteFrame) {
    _imageRenderer->initWithSpriteFrame(spriteFrame);
    applyTexture();
}

void ImageView::applyTexture() {
    // The image size is recorded first, as the content size update and later cap insets depend on
    // it.
    _imageTextureSize = _imageRenderer->getContentSize();
    reapplyColorAndOpacity();
    updateContentSizeWithTextureSize(_imageTextureSize);
    _imageRendererAdaptDirty = true;
}

void ImageView::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _imageRenderer->setRenderingType(enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE);
    switchIgnoreSizeForScale9(_scale9Enabled, _prevIgnoreSize);
    // Insets set while slicing was off were stored but not handed over; this passes them on once
    // slicing is on.
    setCapInsets(_capInsets);
    _imageRendererAdaptDirty = true;
}

void ImageView::setCapInsets(const Rect& capInsets) {
    _capInsets = Helper::restrictCapInsetRect(capInsets, _imageTextureSize);
    if (!_scale9Enabled) return;
    _imageRenderer->setCapInsets(_capInsets);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // The refusal also leaves _prevIgnoreSize alone, so the choice made before slicing survives
    // for the switch back.
    if (_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

Node* ImageView::getVirtualRenderer() { return _imageRenderer; }

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    _imageRendererAdaptDirty = true;
}

void ImageView::adaptRenderers() {
    // The flag limits the fitting to once per change; it is cleared after size and position are
    // both set.
    if (!_imageRendererAdaptDirty) return;
    _imageRenderer->setPreferredSize(_contentSize);
    _imageRenderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    _imageRendererAdaptDirty = false;
}

Widget* ImageView::createCloneInstance() { return ImageView::create(); }

void ImageView::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<ImageView*>(widget);
    if (!model) return;
    _prevIgnoreSize = model->_prevIgnoreSize;
    setScale9Enabled(model->_scale9Enabled);
    // The frame is loaded before the insets are copied, because setCapInsets would shrink them
    // against an image size still at zero.
    if (Sprite* sprite = model->_imageRenderer->getSprite()) loadTexture(sprite->getSpriteFrame());
    setCapInsets(model->_capInsets);
}

}  // namespace quillon::ui
