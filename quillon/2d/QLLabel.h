#pragma once
// quillon::Label: the engine's text node, in four kinds: TrueType glyphs packed into a shared
// atlas on demand (TTF), a bitmap font (BMFONT), a fixed character grid (CHARMAP), and the
// platform's text renderer (STRING_TEXTURE, one texture for the whole text). Atlas labels lay
// their text out letter by letter into sprite batch nodes, one per atlas page, and draw those
// atlases themselves with the label shaders (outline, glow, shadow). Setters only record and
// mark the label dirty; the content is rebuilt when the label is next visited, measured or
// asked for a letter. Engine thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "quillon/2d/QLFontAtlasCache.h"
#include "quillon/2d/QLLabelProtocol.h"
#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/base/QLVector.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLQuadCommand.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

class EventListenerCustom;
class FontAtlas;
struct FontLetterDefinition;
class Sprite;
class SpriteBatchNode;

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };
enum class LabelEffect { NORMAL = 0, OUTLINE = 1, SHADOW = 2, GLOW = 3, ALL = 4 };

class Label : public Node, public LabelProtocol, public BlendProtocol {
public:
    enum class LabelType { TTF = 0, BMFONT = 1, CHARMAP = 2, STRING_TEXTURE = 3 };

    struct LetterPlacement {
        char16_t utf16Char = 0;
        bool valid = false;
        float positionX = 0;
        float positionY = 0;
        int atlasIndex = 0;
        int lineIndex = 0;
    };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the font file is missing or cannot be made into an atlas.
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& plistFile);

    // False when the font file does not exist, or when no atlas could be made from it.
    bool initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                     const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                     TextVAlignment vAlignment = TextVAlignment::TOP);

    // --- font selection (each false, after a reset, when the font cannot be had) ---
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO,
                                   float fontSize = 0);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    virtual bool setCharMapFromFile(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMapFromTexture(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMapFromPlist(const std::string& plistFile);
    virtual void setSystemFontName(const std::string& font);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    // Rebuilds the label as a system-font label at its next update, whatever kind it was.
    virtual void requestSystemFontRefresh() {
        _systemFontDirty = true;
        _currentLabelType = LabelType::STRING_TEXTURE;
    }
    FontAtlas* getFontAtlas() const { return _fontAtlas; }

    // --- text and geometry ---
    void setString(const std::string& text) override;
    const std::string& getString() const override { return _utf8Text; }
    int getStringNumLines();
    int getStringLength();
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getTextAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _labelDimensions; }
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setWidth(float width) { setDimensions(width, _labelHeight); }
    void setHeight(float height) { setDimensions(_labelWidth, height); }
    void setWrapByCharacter(bool wrapByCharacter);
    // Contract: not a system-font label.
    void setLineHeight(float height);
    float getLineHeight() const;
    LabelType getLabelType() const { return _currentLabelType; }
    LabelEffect getLabelEffectType() const { return _currLabelEffect; }
    float getBMFontSize() const { return _bmFontSize; }
    // The size a bitmap-font label is drawn at, in points; the layout is redone at the next update.
    void applyBMFontSize(float fontSize);
    const std::vector<float>& getLineWidths() const { return _linesWidth; }
    const std::vector<LetterPlacement>& getLetterPlacements() const { return _lettersInfo; }
    float getTextDesiredHeight() const { return _textDesiredHeight; }

    // --- effects ---
    // Contract: a TTF or system-font label.
    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    // Contract: a TTF or system-font label.
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    virtual void enableGlow(const Color4B& glowColor);
    virtual void disableAllEffects();
    virtual void disableEffect(LabelEffect effect);
    const Color4F& getEffectColor() const { return _effectColorF; }
    bool isShadowEnabled() const { return _shadowEnabled; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    float getShadowBlurRadius() const { return _shadowBlurRadius; }
    const Color4F& getShadowColor() const { return _shadowColor4F; }
    float getOutlineSize() const { return _outlineSize; }

    // Rebuilds the layout (atlas labels) or the text texture (system fonts) now.
    virtual void updateContent();

    // --- letters ---
    virtual Sprite* getLetter(int letterIndex);

    // --- blending, colour, node ---
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) override;
    virtual void setFontDefinition(const FontDefinition& textDefinition);
    virtual void setFontAtlas(FontAtlas* atlas, bool distanceFont = false, bool useA8Shader = false);
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    std::string getDescription() const override;
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void setGlobalZOrder(float globalZOrder) override;

    // The text sprite of a built system-font label (null otherwise).
    Sprite* getTextSprite() const { return _textSprite; }
    Sprite* getShadowSprite() const { return _shadowNode; }
    // Raised content: the layout or text texture is rebuilt at the next visit.
    bool isContentDirty() const { return _contentDirty; }
    bool isSystemFontDirty() const { return _systemFontDirty; }
    const Vector<SpriteBatchNode*>& getBatchNodes() const { return _batchNodes; }

    virtual bool alignText();
    virtual void updateShaderProgram();

    Label(TextHAlignment hAlignment = TextHAlignment::LEFT, TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

protected:
    friend struct CreateAccess;
    friend class LabelLetter;

    void onCustomDraw(const Mat4& transform, bool transformUpdated);
    void drawShadowPass(GLProgram* glProgram);
    void drawContent(bool visibleByCamera, Renderer* renderer, uint32_t flags);
    // With chooseProgram false the caller picks the program after: the one this config alone
    // would pick is not built for nothing (each costs the GL driver memory while it lives).
    bool applyTTFConfig(const TTFConfig& ttfConfig, bool chooseProgram = true);
    void reset();
    // Shows the char-map atlas the cache gave, or resets the label when it gave none (false).
    bool useCharMapAtlas(FontAtlas* atlas);
    bool computeKernings(const std::u16string& stringToRender);
    int refreshStringLength();
    bool layoutLines(int (*tokenLength)(const std::u16string&, int, int));
    bool layoutByWord();
    bool layoutByCharacter();
    static int wordTokenLength(const std::u16string& utf16Text, int startIndex, int textLen);
    static int charTokenLength(const std::u16string& utf16Text, int startIndex, int textLen);
    // `definition`: the unit's definition when the caller has just read it (else looked up).
    void recordLetter(const Vec2& point, char16_t utf16Char, int letterIndex, int lineIndex,
                      const FontLetterDefinition* definition = nullptr);
    void recordSkippedLetter(int letterIndex, char16_t utf16Char);
    void updateBitmapFontScale();
    void computeLineOffsets();
    void fillBatchQuads();
    void applyLetterScale(Sprite* sprite);
    void refreshLetterSprites();
    void updateColor() override;
    FontDefinition makeSystemFontDefinition() const;
    void createSystemFontSprite(const FontDefinition& fontDef);
    void createSystemFontShadowSprite(const FontDefinition& fontDef);
    // Drops the batch nodes and gives the atlas back to the cache.
    void releaseFontAtlasAndBatches();

    LabelType _currentLabelType = LabelType::STRING_TEXTURE;
    bool _contentDirty = false;
    std::u16string _utf16Text;
    std::string _utf8Text;
    int _numberOfLines = 0;
    std::string _bmFontPath;
    TTFConfig _fontConfig;
    float _outlineSize = 0;
    bool _systemFontDirty = false;
    std::string _systemFont = "Helvetica";
    float _systemFontSize = 12;
    Sprite* _textSprite = nullptr;
    Sprite* _shadowNode = nullptr;
    FontAtlas* _fontAtlas = nullptr;
    // The atlas a purge event took away, kept only to recognise its reset event; never used.
    const void* _purgedFontAtlas = nullptr;
    Vector<SpriteBatchNode*> _batchNodes;
    std::vector<LetterPlacement> _lettersInfo;
    Sprite* _reusedLetter = nullptr;
    Rect _reusedRect;
    int _lengthOfString = 0;
    float _lineHeight = 0;
    float _lineSpacing = 0;
    float _additionalKerning = 0;
    int* _horizontalKernings = nullptr;
    bool _lineBreakWithoutSpaces = false;
    float _maxLineWidth = 0;
    Size _labelDimensions;
    float _labelWidth = 0;
    float _labelHeight = 0;
    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    float _textDesiredHeight = 0;
    std::vector<float> _linesWidth;
    std::vector<float> _linesOffsetX;
    float _letterOffsetY = 0;
    float _tailoredTopY = 0;
    float _tailoredBottomY = 0;
    LabelEffect _currLabelEffect = LabelEffect::NORMAL;
    Color4F _effectColorF = Color4F(0, 0, 0, 1);
    Color4B _textColor = Color4B::WHITE;
    Color4F _textColorF = Color4F(1, 1, 1, 1);
    QuadCommand _quadCommand;
    CustomCommand _customCommand;
    Mat4 _shadowTransform;
    GLint _uniformEffectColor = -1;
    GLint _uniformTextColor = -1;
    bool _useDistanceField = false;
    bool _useA8Shader = false;
    bool _shadowDirty = false;
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlurRadius = 0;
    Color4F _shadowColor4F = Color4F(0, 0, 0, 0);
    Color3B _shadowColor3B = Color3B::BLACK;
    uint8_t _shadowOpacity = 0;
    bool _blendFuncDirty = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _insideBounds = true;
    bool _isOpacityModifyRGB = false;
    std::unordered_map<int, Sprite*> _letters;
    EventListenerCustom* _purgeTextureListener = nullptr;
    EventListenerCustom* _resetTextureListener = nullptr;
    bool _enableWrap = true;
    float _bmFontSize = -1;
    float _bmfontScale = 1.0f;
};

NS_QL_END
