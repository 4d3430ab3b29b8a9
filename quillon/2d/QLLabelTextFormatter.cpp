// The text layout of atlas labels: letter placements, line breaking by word or by character,
// line measures, alignment offsets, vertical clipping and the quads of the batch nodes.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "quillon/2d/QLFontAtlas.h"
#include "quillon/2d/QLFontFNT.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLUTF.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"

NS_QL_BEGIN

namespace {

float labelFormatterScale() {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getContentScaleFactor() : 1.0f;
}

}  // namespace

int Label::wordTokenLength(const std::u16string& utf16Text, int startIndex, int textLen) {
    char16_t character = utf16Text[static_cast<size_t>(startIndex)];
    if (character == u'\n' || StringUtils::isUnicodeSpace(character) || StringUtils::isCJKUnicode(character)) return 1;
    int len = 1;
    for (int index = startIndex + 1; index < textLen; ++index) {
        character = utf16Text[static_cast<size_t>(index)];
        if (character == u'\n' || StringUtils::isUnicodeSpace(character) || StringUtils::isCJKUnicode(character)) break;
        len++;
    }
    return len;
}

int Label::charTokenLength(const std::u16string&, int, int) { return 1; }

void Label::updateBitmapFontScale() {
    if (_currentLabelType == LabelType::BMFONT && _fontAtlas) {
        auto* bmFont = static_cast<FontFNT*>(_fontAtlas->getFont());
        const int originalFontSize = bmFont->getOriginalFontSize();
        // A binary font reads no size: its letters keep their own scale.
        _bmfontScale = originalFontSize > 0 ? _bmFontSize * labelFormatterScale() / originalFontSize : 1.0f;
    } else {
        _bmfontScale = 1.0f;
    }
}

void Label::recordLetter(const Vec2& point, char16_t utf16Char, int letterIndex, int lineIndex,
                         const FontLetterDefinition* definition) {
    if (static_cast<size_t>(letterIndex) >= _lettersInfo.size()) _lettersInfo.resize(static_cast<size_t>(letterIndex) + 1);
    LetterPlacement& info = _lettersInfo[static_cast<size_t>(letterIndex)];
    FontLetterDefinition def;
    if (definition) {
        def.valid = definition->valid;
    } else {
        _fontAtlas->getLetterDefinition(utf16Char, def);
    }
    info.lineIndex = lineIndex;
    info.utf16Char = utf16Char;
    info.valid = def.valid;
    info.positionX = point.x;
    info.positionY = point.y;
}

void Label::recordSkippedLetter(int letterIndex, char16_t utf16Char) {
    if (static_cast<size_t>(letterIndex) >= _lettersInfo.size()) _lettersInfo.resize(static_cast<size_t>(letterIndex) + 1);
    _lettersInfo[static_cast<size_t>(letterIndex)].utf16Char = utf16Char;
    _lettersInfo[static_cast<size_t>(letterIndex)].valid = false;
}

bool Label::layoutLines(int (*tokenLength)(const std::u16string&, int, int)) {
    const int textLen = refreshStringLength();
    const float contentScaleFactor = labelFormatterScale();
    const float lineSpacing = _lineSpacing * contentScaleFactor;
    updateBitmapFontScale();
    const float s = _bmfontScale;

    float nextTokenX = 0.f, nextTokenY = 0.f, longestLine = 0.f, letterRight = 0.f;
    float highestY = 0.f, lowestY = 0.f;
    int lineIndex = 0;
    FontLetterDefinition letterDef;
    Vec2 letterPosition;
    _lettersInfo.reserve(static_cast<size_t>(textLen));

    for (int index = 0; index < textLen;) {
        char16_t character = _utf16Text[static_cast<size_t>(index)];
        if (character == u'\n') {
            _linesWidth.push_back(letterRight);
            letterRight = 0.f;
            lineIndex++;
            nextTokenX = 0.f;
            nextTokenY -= _lineHeight * s + lineSpacing;
            recordSkippedLetter(index, character);
            index++;
            continue;
        }

        const int tokenLen = tokenLength(_utf16Text, index, textLen);
        float tokenHighestY = highestY, tokenLowestY = lowestY, tokenRight = letterRight;
        float nextLetterX = nextTokenX;
        bool newLine = false;
        for (int tmp = 0; tmp < tokenLen; ++tmp) {
            const int letterIndex = index + tmp;
            character = _utf16Text[static_cast<size_t>(letterIndex)];
            if (character == u'\r') {
                recordSkippedLetter(letterIndex, character);
                continue;
            }
            if (!_fontAtlas->getLetterDefinition(character, letterDef)) {
                recordSkippedLetter(letterIndex, character);
                log("LabelTextFormatter error:can't find letter definition in font file for letter: %c", character);
                continue;
            }
            const float letterX = (nextLetterX + letterDef.offsetX * s) / contentScaleFactor;
            if (_enableWrap && _maxLineWidth > 0.f && nextTokenX > 0.f &&
                letterX + letterDef.width * s > _maxLineWidth && !StringUtils::isUnicodeSpace(character)) {
                _linesWidth.push_back(letterRight);
                letterRight = 0.f;
                lineIndex++;
                nextTokenX = 0.f;
                nextTokenY -= _lineHeight * s + lineSpacing;
                newLine = true;
                break;
            }
            letterPosition.x = letterX;
            letterPosition.y = (nextTokenY - letterDef.offsetY * s) / contentScaleFactor;
            recordLetter(letterPosition, character, letterIndex, lineIndex, &letterDef);

            if (_horizontalKernings && letterIndex < textLen - 1) {
                nextLetterX += static_cast<float>(_horizontalKernings[letterIndex + 1]);
            }
            nextLetterX += letterDef.xAdvance * s + _additionalKerning;
            tokenRight = letterPosition.x + letterDef.width * s;
            tokenHighestY = std::max(tokenHighestY, letterPosition.y);
            tokenLowestY = std::min(tokenLowestY, letterPosition.y - letterDef.height * s);
        }
        if (newLine) continue;

        nextTokenX = nextLetterX;
        letterRight = tokenRight;
        highestY = std::max(highestY, tokenHighestY);
        lowestY = std::min(lowestY, tokenLowestY);
        longestLine = std::max(longestLine, letterRight);
        index += tokenLen;
    }

    _linesWidth.push_back(letterRight);
    _numberOfLines = lineIndex + 1;
    _textDesiredHeight = (_numberOfLines * _lineHeight * s) / contentScaleFactor;
    if (_numberOfLines > 1) _textDesiredHeight += (_numberOfLines - 1) * _lineSpacing;

    Size contentSize(_labelWidth, _labelHeight);
    if (_labelWidth <= 0.f) contentSize.width = longestLine;
    if (_labelHeight <= 0.f) contentSize.height = _textDesiredHeight;
    Node::setContentSize(contentSize);

    _tailoredTopY = contentSize.height;
    _tailoredBottomY = 0.f;
    if (highestY > 0.f) _tailoredTopY = contentSize.height + highestY;
    if (lowestY < -_textDesiredHeight) _tailoredBottomY = _textDesiredHeight + lowestY;
    return true;
}

bool Label::layoutByWord() { return layoutLines(&Label::wordTokenLength); }
bool Label::layoutByCharacter() { return layoutLines(&Label::charTokenLength); }

void Label::computeLineOffsets() {
    _linesOffsetX.clear();
    switch (_hAlignment) {
        case TextHAlignment::LEFT: _linesOffsetX.assign(static_cast<size_t>(_numberOfLines), 0.f); break;
        case TextHAlignment::CENTER:
            for (float lineWidth : _linesWidth) _linesOffsetX.push_back((_contentSize.width - lineWidth) / 2.f);
            break;
        case TextHAlignment::RIGHT:
            for (float lineWidth : _linesWidth) _linesOffsetX.push_back(_contentSize.width - lineWidth);
            break;
    }
    switch (_vAlignment) {
        case TextVAlignment::TOP: _letterOffsetY = _contentSize.height; break;
        case TextVAlignment::CENTER: _letterOffsetY = (_contentSize.height + _textDesiredHeight) / 2.f; break;
        case TextVAlignment::BOTTOM: _letterOffsetY = _textDesiredHeight; break;
    }
}

bool Label::alignText() {
    if (!_fontAtlas || _utf16Text.empty()) {
        setContentSize(Size::ZERO);
        return true;
    }
    _fontAtlas->prepareLetterDefinitions(_utf16Text);
    const size_t pages = _fontAtlas->getPageCount();
    for (size_t i = static_cast<size_t>(_batchNodes.size()); i < pages; ++i) {
        Texture2D* page = _fontAtlas->getTexture(static_cast<int>(i));
        SpriteBatchNode* batchNode = page ? SpriteBatchNode::createWithTexture(page, 29) : nullptr;
        if (!batchNode) break;
        _isOpacityModifyRGB = batchNode->getTexture()->hasPremultipliedAlpha();
        _blendFunc = batchNode->getBlendFunc();
        batchNode->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
        batchNode->setPosition(Vec2::ZERO);
        _batchNodes.pushBack(batchNode);
    }
    if (_batchNodes.empty()) return true;
    _reusedLetter->setBatchNode(_batchNodes.at(0));

    _lengthOfString = 0;
    _textDesiredHeight = 0.f;
    _linesWidth.clear();
    if (_maxLineWidth > 0 && !_lineBreakWithoutSpaces) {
        layoutByWord();
    } else {
        layoutByCharacter();
    }
    computeLineOffsets();
    fillBatchQuads();
    refreshLetterSprites();
    updateColor();
    return true;
}

void Label::applyLetterScale(Sprite* sprite) {
    if (_currentLabelType == LabelType::BMFONT && _bmFontSize > 0) {
        sprite->setScale(_bmfontScale);
    } else if (std::fabs(_bmFontSize) < FLT_EPSILON) {
        sprite->setScale(0);
    } else {
        sprite->setScale(1.0f);
    }
}

void Label::fillBatchQuads() {
    for (SpriteBatchNode* batchNode : _batchNodes) batchNode->getTextureAtlas()->removeAllQuads();
    const float s = _bmfontScale;
    FontLetterDefinition letterDef;
    // Room for each page's letters made at once: grown a step at a time, a page's atlas made its
    // index array and its GL buffers again a dozen times over for a label of 1,000 letters.
    std::vector<ssize_t> lettersPerPage(_batchNodes.size(), 0);
    for (int ctr = 0; ctr < _lengthOfString; ++ctr) {
        const LetterPlacement& info = _lettersInfo[static_cast<size_t>(ctr)];
        if (!info.valid || !_fontAtlas->getLetterDefinition(info.utf16Char, letterDef)) continue;
        if (letterDef.textureId >= 0 && letterDef.textureId < static_cast<int>(lettersPerPage.size()))
            ++lettersPerPage[static_cast<size_t>(letterDef.textureId)];
    }
    for (size_t page = 0; page < lettersPerPage.size(); ++page) {
        TextureAtlas* atlas = _batchNodes.at(static_cast<ssize_t>(page))->getTextureAtlas();
        const ssize_t needed = std::min(lettersPerPage[page], TextureAtlas::MAX_QUADS);
        if (atlas->getCapacity() < needed) atlas->resizeCapacity(needed);  // on failure it grows as it goes
    }
    for (int ctr = 0; ctr < _lengthOfString; ++ctr) {
        LetterPlacement& info = _lettersInfo[static_cast<size_t>(ctr)];
        if (!info.valid) continue;
        _fontAtlas->getLetterDefinition(info.utf16Char, letterDef);
        if (letterDef.textureId < 0 || letterDef.textureId >= static_cast<int>(_batchNodes.size())) continue;
        _reusedRect = Rect(letterDef.u, letterDef.v, letterDef.width, letterDef.height);
        float py = info.positionY + _letterOffsetY;
        if (_labelHeight > 0.f) {
            if (py > _tailoredTopY) {
                const float clipTop = py - _tailoredTopY;
                _reusedRect.origin.y += clipTop;
                _reusedRect.size.height -= clipTop;
                py -= clipTop;
            }
            if (py - letterDef.height * s < _tailoredBottomY) {
                _reusedRect.size.height = (py < _tailoredBottomY) ? 0.f : (py - _tailoredBottomY);
            }
        }
        if (_reusedRect.size.height > 0.f && _reusedRect.size.width > 0.f) {
            SpriteBatchNode* batchNode = _batchNodes.at(letterDef.textureId);
            _reusedLetter->setBatchNode(batchNode);
            _reusedLetter->setTextureRect(_reusedRect, false, _reusedRect.size);
            _reusedLetter->setPosition(info.positionX + _linesOffsetX[static_cast<size_t>(info.lineIndex)], py);
            const ssize_t index = batchNode->getTextureAtlas()->getTotalQuads();
            info.atlasIndex = static_cast<int>(index);
            applyLetterScale(_reusedLetter);
            batchNode->insertQuadFromSprite(_reusedLetter, index);
        }
    }
}

NS_QL_END
