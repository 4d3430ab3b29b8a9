/*
 * Draws a check button with five sprites: a normal, a pressed and a disabled background, and a
 * normal and a disabled cross. Loading a texture only swaps the sprite's content and marks it
 * dirty; adaptRenderers later fits the marked sprites to the widget. The scale found for the
 * normal background is kept, and the press-state methods build on it when they zoom or reset the
 * sprites. Those methods choose which sprites are visible, using the loaded flags to decide
 * between a separate picture and an effect on the normal one.
 */
#include "quillon/ui/UIAbstractCheckButton.h"

#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteFrame.h"

namespace quillon::ui {

namespace {
// The type decides how the name is read: LOCAL as a texture to load, PLIST as the name of a sprite
// frame. Another type leaves the sprite unchanged.
void checkButtonLoadInto(Sprite* sprite, const std::string& name, Widget::TextureResType type) {
    switch (type) {
        case Widget::TextureResType::LOCAL: sprite->setTexture(name); break;
        case Widget::TextureResType::PLIST: sprite->setSpriteFrame(name); break;
        default: break;
    }
}
}  // namespace

AbstractCheckButton::AbstractCheckButton() { setTouchEnabled(true); }

AbstractCheckButton::~AbstractCheckButton() = default;

bool AbstractCheckButton::init() {
    // The base goes first because setSelected uses the cross sprite whenever the value changes, so
    // the sprites must exist by then.
    if (!Widget::init()) return false;
    setSelected(false);
    return true;
}

bool AbstractCheckButton::init(const std::string& backGround, const std::string& backGroundSelected,
                               const std::string& cross, const std::string& backGroundDisabled,
                               const std::string& frontCrossDisabled, TextureResType texType) {
    // The loaders write straight into the sprites without a null test, so no texture is loaded
    // unless the plain init succeeded.
    if (!init()) return false;
    loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    return true;
}

void AbstractCheckButton::initRenderer() {
    // The loading, state and fitting methods use these five pointers unchecked, so this has to run
    // before them.
    _backGroundBoxRenderer = Sprite::create();
    _backGroundSelectedBoxRenderer = Sprite::create();
    _frontCrossRenderer = Sprite::create();
    _backGroundBoxDisabledRenderer = Sprite::create();
    _frontCrossDisabledRenderer = Sprite::create();
    addProtectedChild(_backGroundBoxRenderer, -1, -1);
    addProtectedChild(_backGroundSelectedBoxRenderer, -1, -1);
    addProtectedChild(_frontCrossRenderer, -1, -1);
    addProtectedChild(_backGroundBoxDisabledRenderer, -1, -1);
    addProtectedChild(_frontCrossDisabledRenderer, -1, -1);
}

void AbstractCheckButton::setSelected(bool selected) {
    // An unchanged value returns early and leaves the visibility of the cross as the last press
    // state set it.
    if (selected == _isSelected) return;
    _isSelected = selected;
    _frontCrossRenderer->setVisible(_isSelected);
}

// --- loading ---

void AbstractCheckButton::loadTextures(const std::string& background, const std::string& backgroundSelected,
                                       const std::string& cross, const std::string& backgroundDisabled,
                                       const std::string& frontCrossDisabled, TextureResType texType) {
    loadTextureBackGround(background, texType);
    loadTextureBackGroundSelected(backgroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backgroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void AbstractCheckButton::loadTextureBackGround(const std::string& backGround, TextureResType type) {
    _backGroundFileName = backGround;
    _backGroundTexType = type;
    checkButtonLoadInto(_backGroundBoxRenderer, backGround, type);
    reapplyColorAndOpacity();
    // Only the normal background reports its size to the widget; the other four sprites are fitted
    // to the size the widget has. It must follow the texture change, or the old content size would
    // be passed on.
    updateContentSizeWithTextureSize(_backGroundBoxRenderer->getContentSize());
    _backGroundBoxRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureBackGroundSelected(const std::string& backGroundSelected, TextureResType texType) {
    _backGroundSelectedFileName = backGroundSelected;
    // Loaded here means that a name was given, not that the picture was found. The pressed state
    // reads this flag to choose between swapping the background and zooming it.
    _isBackgroundSelectedTextureLoaded = !backGroundSelected.empty();
    _backGroundSelectedTexType = texType;
    checkButtonLoadInto(_backGroundSelectedBoxRenderer, backGroundSelected, texType);
    reapplyColorAndOpacity();
    _backGroundSelectedBoxRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureFrontCross(const std::string& cross, TextureResType texType) {
    // The cross has no loaded flag: the normal and pressed looks use this sprite whether or not a
    // name was given.
    _frontCrossFileName = cross;
    _frontCrossTexType = texType;
    checkButtonLoadInto(_frontCrossRenderer, cross, texType);
    reapplyColorAndOpacity();
    _frontCrossRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureBackGroundDisabled(const std::string& backGroundDisabled, TextureResType texType) {
    _backGroundDisabledFileName = backGroundDisabled;
    // The disabled look uses this flag together with the one for the disabled cross; a name for
    // just one of them is not enough to switch backgrounds.
    _isBackgroundDisabledTextureLoaded = !backGroundDisabled.empty();
    _backGroundDisabledTexType = texType;
    checkButtonLoadInto(_backGroundBoxDisabledRenderer, backGroundDisabled, texType);
    reapplyColorAndOpacity();
    _backGroundBoxDisabledRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureFrontCrossDisabled(const std::string& frontCrossDisabled, TextureResType texType) {
    _frontCrossDisabledFileName = frontCrossDisabled;
    _isFrontCrossDisabledTextureLoaded = !frontCrossDisabled.empty();
    _frontCrossDisabledTexType = texType;
    checkButtonLoadInto(_frontCrossDisabledRenderer, frontCrossDisabled, texType);
    reapplyColorAndOpacity();
    _frontCrossDisabledRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureBackGround(SpriteFrame* spriteFrame) {
    // The overloads taking a frame leave the stored file name, type and loaded flag as they were;
    // only the sprite, and here the content size, change.
    _backGroundBoxRenderer->setSpriteFrame(spriteFrame);
    reapplyColorAndOpacity();
    updateContentSizeWithTextureSize(_backGroundBoxRenderer->getContentSize());
    _backGroundBoxRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureBackGroundSelected(SpriteFrame* spriteFrame) {
    _backGroundSelectedBoxRenderer->setSpriteFrame(spriteFrame);
    reapplyColorAndOpacity();
    _backGroundSelectedBoxRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureFrontCross(SpriteFrame* spriteFrame) {
    _frontCrossRenderer->setSpriteFrame(spriteFrame);
    reapplyColorAndOpacity();
    _frontCrossRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureBackGroundDisabled(SpriteFrame* spriteFrame) {
    _backGroundBoxDisabledRenderer->setSpriteFrame(spriteFrame);
    reapplyColorAndOpacity();
    _backGroundBoxDisabledRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureFrontCrossDisabled(SpriteFrame* spriteFrame) {
    _frontCrossDisabledRenderer->setSpriteFrame(spriteFrame);
    reapplyColorAndOpacity();
    _frontCrossDisabledRendererAdaptDirty = true;
}

// --- looks ---

void AbstractCheckButton::onPressStateChangedToNormal() {
    // Has to undo both other looks, since either may have come before: the pressed one can hide or
    // enlarge the background, the disabled one can hide it or turn it gray.
    _backGroundBoxRenderer->setVisible(true);
    _backGroundSelectedBoxRenderer->setVisible(false);
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
    _backGroundBoxRenderer->setGLProgramState(getNormalProgramState());
    _frontCrossRenderer->setGLProgramState(getNormalProgramState());
    // Drops the zoom of the pressed state by going back to the fitted scale.
    _backGroundBoxRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    _frontCrossRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    // The cross was just given the scale of the background, which need not suit its own picture,
    // so it is marked to be fitted again. An unselected button leaves its visibility alone.
    if (_isSelected) {
        _frontCrossRenderer->setVisible(true);
        _frontCrossRendererAdaptDirty = true;
    }
}

void AbstractCheckButton::onPressStateChangedToPressed() {
    _backGroundBoxRenderer->setGLProgramState(getNormalProgramState());
    _frontCrossRenderer->setGLProgramState(getNormalProgramState());
    if (!_isBackgroundSelectedTextureLoaded) {
        // The zoom is added to the scale, not multiplied: with _zoomScale 0.1 a scale of 1 becomes
        // 1.1 and a scale of 2 becomes 2.1. Background and cross grow together.
        _backGroundBoxRenderer->setScale(_backgroundTextureScaleX + _zoomScale, _backgroundTextureScaleY + _zoomScale);
        _frontCrossRenderer->setScale(_backgroundTextureScaleX + _zoomScale, _backgroundTextureScaleY + _zoomScale);
    } else {
        // With a pressed picture the backgrounds are swapped and nothing is zoomed; the normal
        // cross keeps its visibility.
        _backGroundBoxRenderer->setVisible(false);
        _backGroundSelectedBoxRenderer->setVisible(true);
        _backGroundBoxDisabledRenderer->setVisible(false);
        _frontCrossDisabledRenderer->setVisible(false);
    }
}

void AbstractCheckButton::onPressStateChangedToDisabled() {
    // Both disabled pictures are needed to show the disabled background. Otherwise the normal
    // background stays and is drawn with the gray program state.
    if (_isBackgroundDisabledTextureLoaded && _isFrontCrossDisabledTextureLoaded) {
        _backGroundBoxRenderer->setVisible(false);
        _backGroundBoxDisabledRenderer->setVisible(true);
    } else {
        _backGroundBoxRenderer->setGLProgramState(getGrayProgramState());
        _frontCrossRenderer->setGLProgramState(getGrayProgramState());
    }
    _backGroundSelectedBoxRenderer->setVisible(false);
    _frontCrossRenderer->setVisible(false);
    // A button disabled while pressed may still be enlarged, so the fitted scale is restored here
    // too.
    _backGroundBoxRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    _frontCrossRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    if (_isSelected) {
        _frontCrossDisabledRenderer->setVisible(true);
        _frontCrossDisabledRendererAdaptDirty = true;
    }
}

// --- fitting ---

Node* AbstractCheckButton::getVirtualRenderer() { return _backGroundBoxRenderer; }

// The natural size of the widget is that of the normal background alone, whatever look is showing.
Size AbstractCheckButton::getVirtualRendererSize() const { return _backGroundBoxRenderer->getContentSize(); }

void AbstractCheckButton::onSizeChanged() {
    Widget::onSizeChanged();
    // Each fit depends on the widget size, so all five are out of date; the work itself waits for
    // adaptRenderers.
    _backGroundBoxRendererAdaptDirty = true;
    _backGroundSelectedBoxRendererAdaptDirty = true;
    _frontCrossRendererAdaptDirty = true;
    _backGroundBoxDisabledRendererAdaptDirty = true;
    _frontCrossDisabledRendererAdaptDirty = true;
}

Vec2 AbstractCheckButton::fitCheckSprite(Sprite* sprite) {
    // A sprite that could not be fitted reports a scale of 1, so the press states have a usable
    // base. A fitted one reports what it was given, for example 2 and 1.6.
    if (!fitRendererCentred(sprite, sprite->getContentSize())) return Vec2(1, 1);  // left where it is
    return Vec2(sprite->getScaleX(), sprite->getScaleY());
}

void AbstractCheckButton::adaptRenderers() {
    // A clear flag skips the fit, so calling this again without a change does nothing. Only the
    // background's result is stored, because the press states set their scales from it.
    if (_backGroundBoxRendererAdaptDirty) {
        const Vec2 scale = fitCheckSprite(_backGroundBoxRenderer);
        _backgroundTextureScaleX = scale.x;
        _backgroundTextureScaleY = scale.y;
        _backGroundBoxRendererAdaptDirty = false;
    }
    if (_backGroundSelectedBoxRendererAdaptDirty) {
        fitCheckSprite(_backGroundSelectedBoxRenderer);
        _backGroundSelectedBoxRendererAdaptDirty = false;
    }
    if (_frontCrossRendererAdaptDirty) {
        fitCheckSprite(_frontCrossRenderer);
        _frontCrossRendererAdaptDirty = false;
    }
    if (_backGroundBoxDisabledRendererAdaptDirty) {
        fitCheckSprite(_backGroundBoxDisabledRenderer);
        _backGroundBoxDisabledRendererAdaptDirty = false;
    }
    if (_frontCrossDisabledRendererAdaptDirty) {
        fitCheckSprite(_frontCrossDisabledRenderer);
        _frontCrossDisabledRendererAdaptDirty = false;
    }
}

// --- cloning ---

void AbstractCheckButton::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<AbstractCheckButton*>(widget);
    // A widget of another kind, or null, copies nothing.
    if (!model) return;
    // The pictures are taken as frames from the model's sprites, so the file names and texture
    // types of this button are not changed.
    loadTextureBackGround(model->_backGroundBoxRenderer->getSpriteFrame());
    loadTextureBackGroundSelected(model->_backGroundSelectedBoxRenderer->getSpriteFrame());
    loadTextureFrontCross(model->_frontCrossRenderer->getSpriteFrame());
    loadTextureBackGroundDisabled(model->_backGroundBoxDisabledRenderer->getSpriteFrame());
    loadTextureFrontCrossDisabled(model->_frontCrossDisabledRenderer->getSpriteFrame());
    setSelected(model->_isSelected);
    _zoomScale = model->_zoomScale;
    // The loads above marked the background dirty, so the next adaptRenderers computes these two
    // anew; until then the press states use the model's values.
    _backgroundTextureScaleX = model->_backgroundTextureScaleX;
    _backgroundTextureScaleY = model->_backgroundTextureScaleY;
    // The frame overloads do not set these flags, so they are copied by hand; without them the
    // copy could zoom or turn gray where the model swaps pictures.
    _isBackgroundSelectedTextureLoaded = model->_isBackgroundSelectedTextureLoaded;
    _isBackgroundDisabledTextureLoaded = model->_isBackgroundDisabledTextureLoaded;
    _isFrontCrossDisabledTextureLoaded = model->_isFrontCrossDisabledTextureLoaded;
}

}  // namespace quillon::ui
