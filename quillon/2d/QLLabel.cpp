#include "quillon/2d/QLLabel.h"

#include <cfloat>
#include <cmath>

#include "quillon/2d/QLFontAtlas.h"
#include "quillon/2d/QLFontFNT.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerCustom.h"
#include "quillon/base/QLString.h"
#include "quillon/base/QLUTF.h"
#include "quillon/base/QLUtils.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTextureAtlas.h"

NS_QL_BEGIN

// A letter handed out by getLetter: it never draws itself but writes its quad into the atlas of
// its page's batch node, at the index the layout gave the letter.
class LabelLetter : public Sprite {
public:
    LabelLetter() { _textureAtlas = nullptr; }

    static LabelLetter* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false) {
        auto* letter = new (std::nothrow) LabelLetter();
        if (letter && letter->initWithTexture(texture, rect, rotated)) {
            letter->Sprite::setVisible(false);
            letter->autorelease();
            return letter;
        }
        delete letter;
        return nullptr;
    }

    static LabelLetter* create() {
        auto* letter = new (std::nothrow) LabelLetter();
        if (letter && letter->init()) {
            letter->Sprite::setVisible(false);
            letter->autorelease();
            return letter;
        }
        delete letter;
        return nullptr;
    }

    void updateTransform() override {
        if (isDirty()) {
            _transformToBatch = getNodeToParentTransform();
            float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
            float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
            if (_flippedX) std::swap(x1, x2);
            if (_flippedY) std::swap(y1, y2);
            const float* m = _transformToBatch.m;
            const float a = m[0], b = m[1], c = m[4], d = m[5], tx = m[12], ty = m[13];
            auto corner = [&](float x, float y) { return Vec3(x * a + y * c + tx, x * b + y * d + ty, _positionZ); };
            _quad.bottomLeft.position = corner(x1, y1);
            _quad.bottomRight.position = corner(x2, y1);
            _quad.topLeft.position = corner(x1, y2);
            _quad.topRight.position = corner(x2, y2);
            if (_textureAtlas && _atlasIndex >= 0 && _atlasIndex < _textureAtlas->getCapacity()) {
                _textureAtlas->updateQuad(&_quad, _atlasIndex);
            }
            _recursiveDirty = false;
            setDirty(false);
        }
        Node::updateTransform();
    }

    void updateColor() override {
        if (!_textureAtlas) return;
        Color4B color4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
        if (_opacityModifyRGB) {
            color4.r = static_cast<uint8_t>(color4.r * _displayedOpacity / 255.0f);
            color4.g = static_cast<uint8_t>(color4.g * _displayedOpacity / 255.0f);
            color4.b = static_cast<uint8_t>(color4.b * _displayedOpacity / 255.0f);
        }
        _quad.bottomLeft.color = _quad.bottomRight.color = _quad.topLeft.color = _quad.topRight.color = color4;
        if (_atlasIndex >= 0 && _atlasIndex < _textureAtlas->getCapacity()) {
            _textureAtlas->updateQuad(&_quad, _atlasIndex);
        }
    }

    void draw(Renderer*, const Mat4&, uint32_t) override {}
};

namespace {

const char* const kLabelPurgeEvent = "__ql_PURGE_FONTATLAS";
const char* const kLabelResetEvent = "__ql_RESET_FONTATLAS";

float labelContentScale() {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getContentScaleFactor() : 1.0f;
}

}  // namespace

// --- construction ---

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    reset();
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;

    _purgeTextureListener = EventListenerCustom::create(kLabelPurgeEvent, [this](EventCustom* event) {
        if (_currentLabelType != LabelType::TTF || !_fontAtlas || event->getUserData() != _fontAtlas) return;
        for (auto& item : _letters) item.second->setTexture(nullptr);
        // The atlas goes back to the cache now; holding on to it until the reset event would
        // leave the label drawing from a freed atlas. The next use, or the reset event, builds
        // a new one from the configuration.
        _purgedFontAtlas = _fontAtlas;
        releaseFontAtlasAndBatches();
        _contentDirty = true;
    });
    _resetTextureListener = EventListenerCustom::create(kLabelResetEvent, [this](EventCustom* event) {
        if (_currentLabelType != LabelType::TTF) return;
        const void* atlas = event->getUserData();
        if (!atlas || (atlas != _fontAtlas && atlas != _purgedFontAtlas)) return;
        if (_fontAtlas) releaseFontAtlasAndBatches();
        _purgedFontAtlas = nullptr;
        setTTFConfig(_fontConfig);
        std::vector<int> indices;
        for (auto& item : _letters) indices.push_back(item.first);
        for (int index : indices) getLetter(index);
    });
    if (_eventDispatcher) {
        _eventDispatcher->addEventListenerWithFixedPriority(_purgeTextureListener, 1);
        _eventDispatcher->addEventListenerWithFixedPriority(_resetTextureListener, 2);
    }
}

Label::~Label() {
    delete[] _horizontalKernings;
    if (_fontAtlas) {
        Node::removeAllChildrenWithCleanup(true);
        QL_SAFE_RELEASE_NULL(_reusedLetter);
        releaseFontAtlasAndBatches();
    }
    if (_eventDispatcher) {
        _eventDispatcher->removeEventListener(_purgeTextureListener);
        _eventDispatcher->removeEventListener(_resetTextureListener);
    }
    QL_SAFE_RELEASE(_textSprite);
    QL_SAFE_RELEASE(_shadowNode);
    QL_SAFE_RELEASE(_reusedLetter);
}

Label* Label::create() { return createAutoreleased<Label>([](Label*) { return true; }); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* ret = new (std::nothrow) Label(hAlignment, vAlignment);
    if (!ret) return nullptr;
    ret->setSystemFontName(font);
    ret->setSystemFontSize(fontSize);
    ret->setDimensions(dimensions.width, dimensions.height);
    ret->setString(text);
    ret->autorelease();
    return ret;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* ret = new (std::nothrow) Label(hAlignment, vAlignment);
    if (ret && ret->initWithTTF(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    auto* ret = new (std::nothrow) Label(hAlignment);
    if (ret && ret->setTTFConfig(ttfConfig)) {
        ret->setMaxLineWidth(static_cast<float>(maxLineWidth));
        ret->setString(text);
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    auto* ret = new (std::nothrow) Label(hAlignment);
    if (ret && ret->setBMFontFilePath(bmfontPath, imageOffset)) {
        ret->setMaxLineWidth(static_cast<float>(maxLineWidth));
        ret->setString(text);
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    return createAutoreleased<Label>([&](Label* label) { return label->setCharMapFromFile(charMapFile, itemWidth, itemHeight, startCharMap); });
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    return createAutoreleased<Label>([&](Label* label) { return label->setCharMapFromTexture(texture, itemWidth, itemHeight, startCharMap); });
}

Label* Label::createWithCharMap(const std::string& plistFile) {
    return createAutoreleased<Label>([&](Label* label) { return label->setCharMapFromPlist(plistFile); });
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                        const Size& dimensions, TextHAlignment, TextVAlignment) {
    if (!FileUtils::getInstance()->isFileExist(fontFilePath)) return false;
    TTFConfig ttfConfig(fontFilePath, fontSize, GlyphCollection::Dynamic);
    // A font that gives no atlas is a failure, not a label that silently shows nothing.
    if (!setTTFConfig(ttfConfig)) return false;
    setDimensions(dimensions.width, dimensions.height);
    setString(text);
    return true;
}

void Label::releaseFontAtlasAndBatches() {
    _batchNodes.clear();
    if (_fontAtlas) {
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
        _fontAtlas = nullptr;
    }
}

void Label::reset() {
    QL_SAFE_RELEASE_NULL(_textSprite);
    QL_SAFE_RELEASE_NULL(_shadowNode);
    Node::removeAllChildrenWithCleanup(true);
    QL_SAFE_RELEASE_NULL(_reusedLetter);
    _letters.clear();
    _batchNodes.clear();
    _lettersInfo.clear();
    if (_fontAtlas) {
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
        _fontAtlas = nullptr;
    }
    _purgedFontAtlas = nullptr;

    _currentLabelType = LabelType::STRING_TEXTURE;
    _currLabelEffect = LabelEffect::NORMAL;
    _contentDirty = false;
    _numberOfLines = 0;
    _lengthOfString = 0;
    _utf16Text.clear();
    _utf8Text.clear();

    _fontConfig = TTFConfig();
    _outlineSize = 0.f;
    _bmFontPath.clear();
    _systemFontDirty = false;
    _systemFont = "Helvetica";
    _systemFontSize = 12;

    delete[] _horizontalKernings;
    _horizontalKernings = nullptr;
    _additionalKerning = 0.f;
    _lineHeight = 0.f;
    _lineSpacing = 0.f;
    _lineBreakWithoutSpaces = false;
    _maxLineWidth = 0.f;
    _labelDimensions = Size::ZERO;
    _labelWidth = 0.f;
    _labelHeight = 0.f;
    _hAlignment = TextHAlignment::LEFT;
    _vAlignment = TextVAlignment::TOP;

    _effectColorF = Color4F(0, 0, 0, 1);
    _textColor = Color4B::WHITE;
    _textColorF = Color4F(1, 1, 1, 1);
    setColor(Color3B::WHITE);

    _shadowDirty = false;
    _shadowEnabled = false;
    _useDistanceField = false;
    _useA8Shader = false;
    _blendFuncDirty = false;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _isOpacityModifyRGB = false;
    _insideBounds = true;
    _enableWrap = true;
    _bmFontSize = -1;
    _bmfontScale = 1.0f;
}

// --- text and geometry ---

void Label::setString(const std::string& text) {
    if (text.compare(_utf8Text) == 0) return;
    _utf8Text = text;
    _contentDirty = true;
    std::u16string utf16String;
    if (StringUtils::convertUTF8ToUTF16(_utf8Text, utf16String)) _utf16Text = utf16String;
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment != _hAlignment || vAlignment != _vAlignment) {
        _hAlignment = hAlignment;
        _vAlignment = vAlignment;
        _contentDirty = true;
    }
}

void Label::setMaxLineWidth(float maxLineWidth) {
    if (_labelWidth == 0 && _maxLineWidth != maxLineWidth) {
        _maxLineWidth = maxLineWidth;
        _contentDirty = true;
    }
}

void Label::setDimensions(float width, float height) {
    if (height != _labelHeight || width != _labelWidth) {
        _labelWidth = width;
        _labelHeight = height;
        _labelDimensions.width = width;
        _labelDimensions.height = height;
        _maxLineWidth = width;
        _contentDirty = true;
    }
}

void Label::setWrapByCharacter(bool wrapByCharacter) {
    if (_lineBreakWithoutSpaces != wrapByCharacter) {
        _lineBreakWithoutSpaces = wrapByCharacter;
        _contentDirty = true;
    }
}

void Label::applyBMFontSize(float fontSize) {
    _bmFontSize = fontSize;
    _contentDirty = true;
}

void Label::setLineHeight(float height) {
    QLASSERT(_currentLabelType != LabelType::STRING_TEXTURE, "Not supported system font!");
    if (_lineHeight != height) {
        _lineHeight = height;
        _contentDirty = true;
    }
}

float Label::getLineHeight() const {
    QLASSERT(_currentLabelType != LabelType::STRING_TEXTURE, "Not supported system font!");
    return _textSprite ? 0.0f : _lineHeight * _bmfontScale;
}

int Label::getStringNumLines() {
    if (_contentDirty) updateContent();
    return _numberOfLines;
}

int Label::getStringLength() { return static_cast<int>(_utf16Text.length()); }

const Size& Label::getContentSize() const {
    if (_systemFontDirty || _contentDirty) const_cast<Label*>(this)->updateContent();
    return _contentSize;
}

Rect Label::getBoundingBox() const {
    getContentSize();
    return Node::getBoundingBox();
}

std::string Label::getDescription() const {
    return formatString("<Label | Tag = %d, Label = >", _tag) + _utf8Text;
}

int Label::refreshStringLength() {
    _lengthOfString = static_cast<int>(_utf16Text.length());
    return _lengthOfString;
}

bool Label::computeKernings(const std::u16string& stringToRender) {
    delete[] _horizontalKernings;
    _horizontalKernings = nullptr;
    int letterCount = 0;
    _horizontalKernings = _fontAtlas->getFont()->getHorizontalKerningForTextUTF16(stringToRender, letterCount);
    return _horizontalKernings != nullptr;
}

void Label::updateContent() {
    if (_systemFontDirty) {
        if (_fontAtlas) releaseFontAtlasAndBatches();
        _systemFontDirty = false;
    }
    // A TrueType label whose atlas was purged builds a new one from its configuration.
    if (_currentLabelType == LabelType::TTF && !_fontAtlas && !_fontConfig.fontFilePath.empty()) {
        _purgedFontAtlas = nullptr;
        if (!setTTFConfig(_fontConfig)) return;
    }
    QL_SAFE_RELEASE_NULL(_textSprite);
    QL_SAFE_RELEASE_NULL(_shadowNode);
    bool updateFinished = true;
    if (_fontAtlas) {
        std::u16string utf16String;
        if (StringUtils::convertUTF8ToUTF16(_utf8Text, utf16String)) _utf16Text = utf16String;
        computeKernings(_utf16Text);
        updateFinished = alignText();
    } else {
        const FontDefinition fontDef = makeSystemFontDefinition();
        createSystemFontSprite(fontDef);
        if (_shadowEnabled) createSystemFontShadowSprite(fontDef);
    }
    if (updateFinished) _contentDirty = false;
}

// --- font selection ---

bool Label::setTTFConfig(const TTFConfig& ttfConfig) { return applyTTFConfig(ttfConfig); }

bool Label::applyTTFConfig(const TTFConfig& ttfConfig, bool chooseProgram) {
    FontAtlas* newAtlas = FontAtlasCache::getFontAtlasTTF(&ttfConfig);
    if (!newAtlas) {
        reset();
        return false;
    }
    _systemFontDirty = false;
    _currentLabelType = LabelType::TTF;
    setFontAtlas(newAtlas, ttfConfig.distanceFieldEnabled, true);
    _fontConfig = ttfConfig;
    if (_fontConfig.outlineSize > 0) {
        _fontConfig.distanceFieldEnabled = false;
        _useDistanceField = false;
        _useA8Shader = false;
        _currLabelEffect = LabelEffect::OUTLINE;
    } else {
        _currLabelEffect = LabelEffect::NORMAL;
    }
    // Chosen here, not at the first draw: callers read the program state through the node,
    // which cannot build it on their first ask. Deferring it saved only the plain program (about
    // 1 MB of heap with the software GL, once a process) where every label took an effect
    // before it drew.
    if (chooseProgram) updateShaderProgram();
    return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize) {
    FontAtlas* newAtlas = FontAtlasCache::getFontAtlasFNT(bmfontFilePath, imageOffset);
    if (!newAtlas) {
        reset();
        return false;
    }
    if (std::fabs(fontSize) < FLT_EPSILON) {
        // A binary description reads no size (0): its letters keep their own size, where a
        // size of 0 would scale every letter to nothing.
        auto* bmFont = static_cast<FontFNT*>(newAtlas->getFont());
        if (bmFont->getOriginalFontSize() > 0) {
            _bmFontSize = static_cast<float>(bmFont->getOriginalFontSize()) / labelContentScale();
        }
    }
    if (fontSize > 0.0f) _bmFontSize = fontSize;
    _bmFontPath = bmfontFilePath;
    _currentLabelType = LabelType::BMFONT;
    setFontAtlas(newAtlas);
    return true;
}

bool Label::useCharMapAtlas(FontAtlas* atlas) {
    if (!atlas) {
        reset();
        return false;
    }
    _currentLabelType = LabelType::CHARMAP;
    setFontAtlas(atlas);
    return true;
}

bool Label::setCharMapFromFile(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMapFromFile(charMapFile, itemWidth, itemHeight, startCharMap));
}

bool Label::setCharMapFromTexture(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMapFromTexture(texture, itemWidth, itemHeight, startCharMap));
}

bool Label::setCharMapFromPlist(const std::string& plistFile) {
    return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMapFromPlist(plistFile));
}

void Label::setFontAtlas(FontAtlas* atlas, bool distanceFont, bool useA8Shader) {
    if (atlas == _fontAtlas) {
        FontAtlasCache::releaseFontAtlas(atlas);
        return;
    }
    if (_fontAtlas) releaseFontAtlasAndBatches();
    _fontAtlas = atlas;
    if (!_reusedLetter) {
        _reusedLetter = Sprite::create();
        _reusedLetter->setOpacityModifyRGB(_isOpacityModifyRGB);
        _reusedLetter->retain();
        _reusedLetter->setAnchorPoint(Vec2(0.0f, 1.0f));
    }
    if (_fontAtlas) {
        _lineHeight = _fontAtlas->getLineHeight();
        _contentDirty = true;
    }
    _useDistanceField = distanceFont;
    _useA8Shader = useA8Shader;
    if (_currentLabelType != LabelType::TTF) {
        _currLabelEffect = LabelEffect::NORMAL;
        updateShaderProgram();
    }
}

void Label::setSystemFontName(const std::string& systemFont) {
    if (systemFont != _systemFont) {
        _systemFont = systemFont;
        _systemFontDirty = true;
    }
}

void Label::setSystemFontSize(float fontSize) {
    if (_systemFontSize != fontSize) {
        _systemFontSize = fontSize;
        _systemFontDirty = true;
    }
}

void Label::setFontDefinition(const FontDefinition& textDefinition) {
    _systemFont = textDefinition._fontName;
    _systemFontSize = static_cast<float>(textDefinition._fontSize);
    _hAlignment = static_cast<TextHAlignment>(textDefinition._alignment);
    _vAlignment = static_cast<TextVAlignment>(textDefinition._vertAlignment);
    setDimensions(textDefinition._dimensions.width, textDefinition._dimensions.height);
    const Color3B& fill = textDefinition._fontFillColor;
    setTextColor(Color4B(fill.r, fill.g, fill.b, textDefinition._fontAlpha));
    if (textDefinition._stroke._strokeEnabled && textDefinition._stroke._strokeSize > 0) {
        const Color3B& stroke = textDefinition._stroke._strokeColor;
        enableOutline(Color4B(stroke.r, stroke.g, stroke.b, textDefinition._stroke._strokeAlpha),
                      static_cast<int>(textDefinition._stroke._strokeSize));
    }
    if (textDefinition._shadow._shadowEnabled) {
        enableShadow(Color4B(0, 0, 0, static_cast<uint8_t>(255 * textDefinition._shadow._shadowOpacity)),
                     textDefinition._shadow._shadowOffset, static_cast<int>(textDefinition._shadow._shadowBlur));
    }
}

// --- letters ---

Sprite* Label::getLetter(int letterIndex) {
    if (_systemFontDirty || _currentLabelType == LabelType::STRING_TEXTURE) return nullptr;
    if (_contentDirty) updateContent();
    if (_textSprite || !_fontAtlas || letterIndex < 0 || letterIndex >= _lengthOfString) return nullptr;
    const LetterPlacement& letterInfo = _lettersInfo[static_cast<size_t>(letterIndex)];
    if (!letterInfo.valid) return nullptr;
    auto found = _letters.find(letterIndex);
    if (found != _letters.end()) return found->second;

    FontLetterDefinition letterDef;
    _fontAtlas->getLetterDefinition(letterInfo.utf16Char, letterDef);
    Sprite* letter = nullptr;
    if (letterDef.width <= 0.f || letterDef.height <= 0.f) {
        letter = LabelLetter::create();
    } else {
        const Rect uvRect(letterDef.u, letterDef.v, letterDef.width, letterDef.height);
        letter = LabelLetter::createWithTexture(_fontAtlas->getTexture(letterDef.textureId), uvRect);
        if (letter && letterDef.textureId < static_cast<int>(_batchNodes.size())) {
            letter->setTextureAtlas(_batchNodes.at(letterDef.textureId)->getTextureAtlas());
            letter->setAtlasIndex(letterInfo.atlasIndex);
            const float px = letterInfo.positionX + uvRect.size.width / 2 +
                             _linesOffsetX[static_cast<size_t>(letterInfo.lineIndex)];
            const float py = letterInfo.positionY - uvRect.size.height / 2 + _letterOffsetY;
            letter->setPosition(px, py);
            letter->setOpacity(_realOpacity);
        }
    }
    if (!letter) return nullptr;
    Node::addChild(letter, letter->getLocalZOrder(), letter->getTag());
    _letters[letterIndex] = letter;
    return letter;
}

void Label::refreshLetterSprites() {
    for (auto it = _letters.begin(); it != _letters.end();) {
        const int index = it->first;
        Sprite* letterSprite = it->second;
        if (index >= _lengthOfString) {
            Node::removeChild(letterSprite, true);
            it = _letters.erase(it);
            continue;
        }
        const LetterPlacement& letterInfo = _lettersInfo[static_cast<size_t>(index)];
        FontLetterDefinition letterDef;
        _fontAtlas->getLetterDefinition(letterInfo.utf16Char, letterDef);
        TextureAtlas* atlas = letterDef.textureId < static_cast<int>(_batchNodes.size())
                                  ? _batchNodes.at(letterDef.textureId)->getTextureAtlas()
                                  : nullptr;
        letterSprite->setTextureAtlas(atlas);
        if (Texture2D* page = _fontAtlas->getTexture(letterDef.textureId)) letterSprite->setTexture(page);
        if (letterDef.width > 0.f && letterDef.height > 0.f && atlas) {
            const Rect uvRect(letterDef.u, letterDef.v, letterDef.width, letterDef.height);
            letterSprite->setTextureRect(uvRect, false, uvRect.size);
            letterSprite->setTextureAtlas(atlas);
            letterSprite->setAtlasIndex(letterInfo.atlasIndex);
        } else {
            letterSprite->setTextureAtlas(nullptr);
        }
        const float px = letterInfo.positionX + letterDef.width / 2 +
                         _linesOffsetX[static_cast<size_t>(letterInfo.lineIndex)];
        const float py = letterInfo.positionY - letterDef.height / 2 + _letterOffsetY;
        letterSprite->setPosition(px, py);
        applyLetterScale(letterSprite);
        ++it;
    }
}

// --- node overrides ---

void Label::setGlobalZOrder(float globalZOrder) {
    Node::setGlobalZOrder(globalZOrder);
    if (_textSprite) {
        _textSprite->setGlobalZOrder(globalZOrder);
        if (_shadowNode) _shadowNode->setGlobalZOrder(globalZOrder);
    }
}

void Label::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (_textSprite) _textSprite->setCameraMask(mask, applyChildren);
    if (_shadowNode) _shadowNode->setCameraMask(mask, applyChildren);
}

void Label::removeAllChildrenWithCleanup(bool cleanup) {
    Node::removeAllChildrenWithCleanup(cleanup);
    _letters.clear();
}

void Label::removeChild(Node* child, bool cleanup) {
    Node::removeChild(child, cleanup);
    for (auto it = _letters.begin(); it != _letters.end(); ++it) {
        if (it->second == child) {
            _letters.erase(it);
            break;
        }
    }
}

// --- effects and shaders ---

void Label::updateShaderProgram() {
    switch (_currLabelEffect) {
        case LabelEffect::NORMAL:
            if (_useDistanceField) {
                setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(
                    GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL));
            } else if (_useA8Shader) {
                setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_LABEL_NORMAL));
            } else if (_shadowEnabled) {
                setGLProgramState(
                    GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
            } else {
                setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(
                    GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
            }
            break;
        case LabelEffect::OUTLINE:
            setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_LABEL_OUTLINE));
            if (GLProgram* program = getGLProgram()) _uniformEffectColor = program->getUniformLocation("u_effectColor");
            break;
        case LabelEffect::GLOW:
            if (_useDistanceField) {
                setGLProgramState(
                    GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW));
                if (GLProgram* program = getGLProgram()) {
                    _uniformEffectColor = program->getUniformLocation("u_effectColor");
                }
            }
            break;
        default: return;
    }
    if (GLProgram* program = getGLProgram()) _uniformTextColor = program->getUniformLocation("u_textColor");
}

void Label::setTextColor(const Color4B& color) {
    QLASSERT(_currentLabelType == LabelType::TTF || _currentLabelType == LabelType::STRING_TEXTURE,
             "Only supported system font and ttf!");
    if (_currentLabelType == LabelType::STRING_TEXTURE && _textColor != color) _contentDirty = true;
    _textColor = color;
    _textColorF = Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowDirty = true;
    _shadowOffset = offset;
    _shadowBlurRadius = static_cast<float>(blurRadius);
    const Color3B previous(static_cast<uint8_t>(_shadowColor4F.r * 255), static_cast<uint8_t>(_shadowColor4F.g * 255),
                           static_cast<uint8_t>(_shadowColor4F.b * 255));
    const uint8_t previousOpacity = static_cast<uint8_t>(_shadowColor4F.a * 255);
    _shadowColor3B = Color3B(shadowColor.r, shadowColor.g, shadowColor.b);
    _shadowOpacity = shadowColor.a;
    if (!_systemFontDirty && !_contentDirty && _textSprite) {
        const FontDefinition fontDef = makeSystemFontDefinition();
        if (_shadowNode) {
            if (previous != _shadowColor3B || previousOpacity != _shadowOpacity) {
                QL_SAFE_RELEASE_NULL(_shadowNode);
                createSystemFontShadowSprite(fontDef);
            } else {
                _shadowNode->setPosition(_shadowOffset.width, _shadowOffset.height);
            }
        } else {
            createSystemFontShadowSprite(fontDef);
        }
    }
    _shadowColor4F = Color4F(shadowColor.r / 255.0f, shadowColor.g / 255.0f, shadowColor.b / 255.0f,
                             shadowColor.a / 255.0f);
    if (_currentLabelType == LabelType::BMFONT || _currentLabelType == LabelType::CHARMAP) {
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    }
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    QLASSERT(_currentLabelType == LabelType::STRING_TEXTURE || _currentLabelType == LabelType::TTF,
             "Only supported system font and TTF!");
    if (outlineSize <= 0 && _currLabelEffect != LabelEffect::OUTLINE) return;
    const Color4F color(outlineColor.r / 255.0f, outlineColor.g / 255.0f, outlineColor.b / 255.0f,
                        outlineColor.a / 255.0f);
    if (_currentLabelType == LabelType::TTF) {
        _effectColorF = color;
        if (outlineSize > 0 && _fontConfig.outlineSize != outlineSize) {
            TTFConfig config = _fontConfig;
            config.outlineSize = outlineSize;
            setTTFConfig(config);
        }
    } else if (_effectColorF != color || _outlineSize != outlineSize) {
        _effectColorF = color;
        _currLabelEffect = LabelEffect::OUTLINE;
        _contentDirty = true;
    }
    _outlineSize = static_cast<float>(outlineSize);
}

void Label::enableGlow(const Color4B& glowColor) {
    if (_currentLabelType != LabelType::TTF) return;
    if (!_fontConfig.distanceFieldEnabled) {
        TTFConfig config = _fontConfig;
        config.outlineSize = 0;
        config.distanceFieldEnabled = true;
        // The glow's program is chosen below: the plain distance-field one is not needed.
        if (!applyTTFConfig(config, false)) return;
        _contentDirty = true;
    }
    _currLabelEffect = LabelEffect::GLOW;
    _effectColorF = Color4F(glowColor.r / 255.0f, glowColor.g / 255.0f, glowColor.b / 255.0f, glowColor.a / 255.0f);
    updateShaderProgram();
}

void Label::disableAllEffects() {
    disableEffect(LabelEffect::GLOW);
    disableEffect(LabelEffect::OUTLINE);
    disableEffect(LabelEffect::SHADOW);
}

void Label::disableEffect(LabelEffect effect) {
    switch (effect) {
        case LabelEffect::OUTLINE:
            if (_currLabelEffect == LabelEffect::OUTLINE) {
                if (_currentLabelType == LabelType::TTF) {
                    TTFConfig config = _fontConfig;
                    config.outlineSize = 0;
                    setTTFConfig(config);
                }
                _currLabelEffect = LabelEffect::NORMAL;
                _contentDirty = true;
            }
            break;
        case LabelEffect::SHADOW:
            if (_shadowEnabled) {
                _shadowEnabled = false;
                QL_SAFE_RELEASE_NULL(_shadowNode);
            }
            break;
        case LabelEffect::GLOW:
            if (_currLabelEffect == LabelEffect::GLOW) {
                _currLabelEffect = LabelEffect::NORMAL;
                updateShaderProgram();
            }
            break;
        case LabelEffect::ALL:
            disableEffect(LabelEffect::SHADOW);
            disableEffect(LabelEffect::GLOW);
            disableEffect(LabelEffect::OUTLINE);
            break;
        default: break;
    }
}

void Label::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    _blendFuncDirty = true;
    if (_textSprite) {
        _textSprite->setBlendFunc(blendFunc);
        if (_shadowNode) _shadowNode->setBlendFunc(blendFunc);
    }
}

void Label::setOpacityModifyRGB(bool isOpacityModifyRGB) {
    if (isOpacityModifyRGB != _isOpacityModifyRGB) {
        _isOpacityModifyRGB = isOpacityModifyRGB;
        updateColor();
    }
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (_textSprite) {
        _textSprite->updateDisplayedColor(_displayedColor);
        if (_shadowNode) _shadowNode->updateDisplayedColor(_displayedColor);
    }
    for (auto& item : _letters) item.second->updateDisplayedColor(_displayedColor);
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (_textSprite) {
        _textSprite->updateDisplayedOpacity(_displayedOpacity);
        if (_shadowNode) _shadowNode->updateDisplayedOpacity(_displayedOpacity);
    }
    for (auto& item : _letters) item.second->updateDisplayedOpacity(_displayedOpacity);
}

void Label::updateColor() {
    if (_batchNodes.empty()) return;
    Color4B color4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_isOpacityModifyRGB) {
        color4.r = static_cast<uint8_t>(color4.r * _displayedOpacity / 255.0f);
        color4.g = static_cast<uint8_t>(color4.g * _displayedOpacity / 255.0f);
        color4.b = static_cast<uint8_t>(color4.b * _displayedOpacity / 255.0f);
    }
    for (SpriteBatchNode* batchNode : _batchNodes) {
        TextureAtlas* textureAtlas = batchNode->getTextureAtlas();
        ColoredTexturedQuad* quads = textureAtlas->getQuads();
        const ssize_t count = textureAtlas->getTotalQuads();
        for (ssize_t index = 0; index < count; ++index) {
            quads[index].bottomLeft.color = quads[index].bottomRight.color = quads[index].topLeft.color =
                quads[index].topRight.color = color4;
            textureAtlas->updateQuad(&quads[index], index);
        }
    }
}

// --- the system-font path ---

FontDefinition Label::makeSystemFontDefinition() const {
    FontDefinition fontDef;
    fontDef._fontName = _systemFont;
    fontDef._fontSize = utils::clampToInt(_systemFontSize);
    fontDef._alignment = static_cast<int>(_hAlignment);
    fontDef._vertAlignment = static_cast<int>(_vAlignment);
    fontDef._dimensions.width = _labelWidth;
    fontDef._dimensions.height = _labelHeight;
    fontDef._fontFillColor = Color3B(_textColor.r, _textColor.g, _textColor.b);
    fontDef._fontAlpha = _textColor.a;
    fontDef._shadow._shadowEnabled = false;
    if (_currLabelEffect == LabelEffect::OUTLINE && _outlineSize > 0) {
        fontDef._stroke._strokeEnabled = true;
        fontDef._stroke._strokeSize = _outlineSize;
        fontDef._stroke._strokeColor = Color3B(static_cast<uint8_t>(_effectColorF.r * 255),
                                               static_cast<uint8_t>(_effectColorF.g * 255),
                                               static_cast<uint8_t>(_effectColorF.b * 255));
        fontDef._stroke._strokeAlpha = static_cast<uint8_t>(_effectColorF.a * 255);
    } else {
        fontDef._stroke._strokeEnabled = false;
    }
    return fontDef;
}

void Label::createSystemFontSprite(const FontDefinition& fontDef) {
    _currentLabelType = LabelType::STRING_TEXTURE;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return;
    if (!texture->initWithString(_utf8Text.c_str(), fontDef)) {
        texture->release();
        setContentSize(Size::ZERO);
        return;
    }
    _textSprite = Sprite::createWithTexture(texture);
    texture->release();
    if (!_textSprite) return;
    _textSprite->setCameraMask(getCameraMask(), true);
    _textSprite->setGlobalZOrder(getGlobalZOrder());
    _textSprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setContentSize(_textSprite->getContentSize());
    if (_blendFuncDirty) _textSprite->setBlendFunc(_blendFunc);
    _textSprite->retain();
    _textSprite->updateDisplayedColor(_displayedColor);
    _textSprite->updateDisplayedOpacity(_displayedOpacity);
}

void Label::createSystemFontShadowSprite(const FontDefinition& fontDef) {
    if (!_textSprite) return;
    if (!fontDef._stroke._strokeEnabled && fontDef._fontFillColor == _shadowColor3B &&
        fontDef._fontAlpha == _shadowOpacity) {
        _shadowNode = Sprite::createWithTexture(_textSprite->getTexture());
    } else {
        FontDefinition shadowFontDefinition = fontDef;
        shadowFontDefinition._fontFillColor = _shadowColor3B;
        shadowFontDefinition._fontAlpha = _shadowOpacity;
        shadowFontDefinition._stroke._strokeColor = shadowFontDefinition._fontFillColor;
        shadowFontDefinition._stroke._strokeAlpha = shadowFontDefinition._fontAlpha;
        auto* texture = new (std::nothrow) Texture2D();
        if (!texture) return;
        if (texture->initWithString(_utf8Text.c_str(), shadowFontDefinition)) {
            _shadowNode = Sprite::createWithTexture(texture);
        }
        texture->release();
    }
    if (_shadowNode) {
        if (_blendFuncDirty) _shadowNode->setBlendFunc(_blendFunc);
        _shadowNode->setCameraMask(getCameraMask(), true);
        _shadowNode->setGlobalZOrder(getGlobalZOrder());
        _shadowNode->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        _shadowNode->setPosition(_shadowOffset.width, _shadowOffset.height);
        _shadowNode->retain();
        _shadowNode->updateDisplayedColor(_displayedColor);
        _shadowNode->updateDisplayedOpacity(_displayedOpacity);
    }
}

// --- visiting and drawing ---

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || (_utf8Text.empty() && _children.empty())) return;
    if (_systemFontDirty || _contentDirty) updateContent();

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!_utf8Text.empty() && _shadowEnabled && (_shadowDirty || (flags & VISIT_DIRTY_MASK))) {
        _position.x += _shadowOffset.width;
        _position.y += _shadowOffset.height;
        markGeometryDirty();
        Mat4::multiply(parentTransform, getNodeToParentTransform(), &_shadowTransform);
        _position.x -= _shadowOffset.width;
        _position.y -= _shadowOffset.height;
        markGeometryDirty();
        _shadowDirty = false;
    }

    const bool visibleByCamera = isVisitableByVisitingCamera();
    if (_children.empty() && !_textSprite && !visibleByCamera) return;

    _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    if (!_children.empty()) {
        sortAllChildren();
        ssize_t i = 0;
        for (; i < _children.size(); ++i) {
            Node* child = _children.at(i);
            if (child && child->getLocalZOrder() < 0) {
                child->visit(renderer, _modelViewTransform, flags);
            } else {
                break;
            }
        }
        drawContent(visibleByCamera, renderer, flags);
        for (; i < _children.size(); ++i) _children.at(i)->visit(renderer, _modelViewTransform, flags);
    } else {
        drawContent(visibleByCamera, renderer, flags);
    }
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Label::drawContent(bool visibleByCamera, Renderer* renderer, uint32_t flags) {
    if (_textSprite) {
        if (_shadowNode) _shadowNode->visit(renderer, _modelViewTransform, flags);
        _textSprite->visit(renderer, _modelViewTransform, flags);
    } else if (visibleByCamera && !_utf8Text.empty()) {
        draw(renderer, _modelViewTransform, flags);
    }
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_batchNodes.empty() || _lengthOfString <= 0) return;
    const bool transformUpdated = (flags & VISIT_TRANSFORM_CHANGED) != 0;
    if (isCullingStale(flags)) _insideBounds = renderer->checkVisibility(transform, _contentSize);
    if (!_insideBounds) return;

    if (_shadowEnabled || (_currentLabelType != LabelType::BMFONT && _currentLabelType != LabelType::CHARMAP)) {
        _customCommand.init(_globalZOrder, transform, flags);
        _customCommand._func = [this, transform, transformUpdated]() { onCustomDraw(transform, transformUpdated); };
        renderer->addCommand(&_customCommand);
    } else {
        for (auto& item : _letters) item.second->updateTransform();
        TextureAtlas* textureAtlas = _batchNodes.at(0)->getTextureAtlas();
        _quadCommand.init(_globalZOrder, textureAtlas->getTexture()->getName(), getGLProgramState(), _blendFunc,
                          textureAtlas->getQuads(), textureAtlas->getTotalQuads(), transform, flags);
        renderer->addCommand(&_quadCommand);
    }
}

void Label::onCustomDraw(const Mat4& transform, bool) {
    GLProgram* glprogram = getGLProgram();
    if (!glprogram) return;
    glprogram->use();
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    if (_shadowEnabled) drawShadowPass(glprogram);
    glprogram->setUniformsForBuiltins(transform);
    for (auto& item : _letters) item.second->updateTransform();

    if (_currentLabelType == LabelType::TTF) {
        switch (_currLabelEffect) {
            case LabelEffect::OUTLINE:
                glprogram->setUniformLocationWith4f(_uniformTextColor, _textColorF.r, _textColorF.g, _textColorF.b,
                                                    _textColorF.a);
                glprogram->setUniformLocationWith4f(_uniformEffectColor, _effectColorF.r, _effectColorF.g,
                                                    _effectColorF.b, _effectColorF.a);
                for (SpriteBatchNode* batchNode : _batchNodes) batchNode->getTextureAtlas()->drawQuads();
                // The second pass draws the fill alone, over the outline.
                glprogram->setUniformLocationWith4f(_uniformEffectColor, _effectColorF.r, _effectColorF.g,
                                                    _effectColorF.b, 0.f);
                break;
            case LabelEffect::GLOW:
                glprogram->setUniformLocationWith4f(_uniformEffectColor, _effectColorF.r, _effectColorF.g,
                                                    _effectColorF.b, _effectColorF.a);
                glprogram->setUniformLocationWith4f(_uniformTextColor, _textColorF.r, _textColorF.g, _textColorF.b,
                                                    _textColorF.a);
                break;
            default:
                glprogram->setUniformLocationWith4f(_uniformTextColor, _textColorF.r, _textColorF.g, _textColorF.b,
                                                    _textColorF.a);
                break;
        }
    }
    for (SpriteBatchNode* batchNode : _batchNodes) batchNode->getTextureAtlas()->drawQuads();
}

void Label::drawShadowPass(GLProgram* glProgram) {
    if (_currentLabelType == LabelType::TTF) {
        glProgram->setUniformLocationWith4f(_uniformTextColor, _shadowColor4F.r, _shadowColor4F.g, _shadowColor4F.b,
                                            _shadowColor4F.a);
        if (_currLabelEffect == LabelEffect::OUTLINE || _currLabelEffect == LabelEffect::GLOW) {
            glProgram->setUniformLocationWith4f(_uniformEffectColor, _shadowColor4F.r, _shadowColor4F.g,
                                                _shadowColor4F.b, _shadowColor4F.a);
        }
        glProgram->setUniformsForBuiltins(_shadowTransform);
        for (auto& item : _letters) item.second->updateTransform();
        for (SpriteBatchNode* batchNode : _batchNodes) batchNode->getTextureAtlas()->drawQuads();
    } else {
        const Color3B oldColor = _realColor;
        const uint8_t oldOpacity = _displayedOpacity;
        _displayedOpacity = _shadowOpacity;
        setColor(_shadowColor3B);
        glProgram->setUniformsForBuiltins(_shadowTransform);
        for (auto& item : _letters) item.second->updateTransform();
        for (SpriteBatchNode* batchNode : _batchNodes) batchNode->getTextureAtlas()->drawQuads();
        _displayedOpacity = oldOpacity;
        setColor(oldColor);
    }
}

NS_QL_END
