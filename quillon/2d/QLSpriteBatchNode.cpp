/*
 * Draws sprites that share one texture through a single batch command, keeping their quads side by
 * side in one texture atlas. Adding a child checks its texture and the room left, then gives it
 * and every sprite below it an entry in _descendants and an atlas slot; removal takes both away
 * again. For sprites added this way, position in _descendants, atlas index and slot number agree.
 * A moved sprite's corners may exist in its slot alone, so indices are changed before quads move.
 * A visit sorts first, which makes slot order the drawing order, and then draw() has changed
 * sprites rewrite their quads and queues the command. An initialiser must have succeeded first,
 * since most methods use the atlas without a null check.
 */
#include "quillon/2d/QLSpriteBatchNode.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"

NS_QL_BEGIN

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    return createAutoreleased<SpriteBatchNode>(
        [&](SpriteBatchNode* batch) { return batch->initWithTexture(texture, capacity); });
}

// The atlas is released only after the loop, because a sprite still in batch mode may have its
// corners nowhere but in its atlas slot.
SpriteBatchNode::~SpriteBatchNode() {
    // A sprite someone else still holds must not keep pointing at this node and its atlas.
    for (Sprite* sprite : _descendants) sprite->setBatchNode(nullptr);
    QL_SAFE_RELEASE(_textureAtlas);
}

// Starts with an empty texture object and capacity 0, which initWithTexture() turns into
// DEFAULT_CAPACITY.
bool SpriteBatchNode::init() {
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return false;
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t capacity) {
    QLASSERT(capacity >= 0, "Capacity must be >= 0");
    QLASSERT(texture != nullptr, "Invalid texture for the batch node");
    if (capacity < 0 || !texture) return false;
    _blendFunc = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    if (capacity == 0) capacity = DEFAULT_CAPACITY;
    // Drops the atlas of an earlier initialisation, so a repeated call does not leak it. On
    // failure below, the pointer is null again, which getTexture() accepts.
    QL_SAFE_RELEASE_NULL(_textureAtlas);
    _textureAtlas = new (std::nothrow) TextureAtlas();
    if (!_textureAtlas || !_textureAtlas->initWithTexture(texture, capacity)) {
        QL_SAFE_RELEASE_NULL(_textureAtlas);
        return false;
    }
    // Must follow the creation of the atlas: it reads the texture through getTexture().
    updateBlendFunc();
    _children.reserve(capacity);
    _descendants.reserve(static_cast<size_t>(capacity));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    return true;
}

Texture2D* SpriteBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

// Also resets the blend function from the new texture, so a custom one has to be set again after
// this call.
void SpriteBatchNode::setTexture(Texture2D* texture) {
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
}

// A missing texture counts as not premultiplied. Blend function and opacity flag change together,
// because colours scaled by opacity only suit premultiplied blending.
void SpriteBatchNode::updateBlendFunc() {
    Texture2D* texture = getTexture();
    if (!texture || !texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    }
}

std::string SpriteBatchNode::getDescription() const {
    // The longest result, with tag -2147483648, is 37 characters and fits with its terminator.
    char text[64];
    snprintf(text, sizeof text, "<SpriteBatchNode | tag = %d>", _tag);
    return text;
}

// --- children ---

bool SpriteBatchNode::checkChild(Node* child, Sprite** sprite) const {
    QLASSERT(child != nullptr, "child should not be null");
    if (!child) return false;
    *sprite = dynamic_cast<Sprite*>(child);
    QLASSERT(*sprite != nullptr, "QLSpriteBatchNode only supports Sprites as children");
    if (!*sprite) return false;
    const Texture2D* texture = getTexture();
    // Compares the texture names, not the pointers, so two Texture2D objects for the same name
    // match. A sprite or batch without a texture never matches.
    const bool sameTexture = (*sprite)->getTexture() && texture && (*sprite)->getTexture()->getName() == texture->getName();
    QLASSERT(sameTexture, "QLSprite is not using the same texture id");
    return sameTexture;
}

bool SpriteBatchNode::hasRoomFor(Sprite* sprite) const {
    // The sprite and everything below it take a quad each; counted from a list, not the stack.
    ssize_t needed = 0;
    // A sprite with two children, each with one child of its own, needs 5 quads. With 4 left the
    // whole subtree is refused, so it is never added in part.
    std::vector<Node*> pending{sprite};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        ++needed;
        for (Node* child : node->getChildren()) pending.push_back(child);
    }
    const ssize_t left = TextureAtlas::MAX_QUADS - static_cast<ssize_t>(_descendants.size());
    if (needed <= left) return true;
    log("quillon: SpriteBatchNode: a batch draws at most %d sprites; a sprite needing %d more (%d left) is refused",
        static_cast<int>(TextureAtlas::MAX_QUADS), static_cast<int>(needed), static_cast<int>(left));
    return false;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    Sprite* sprite = nullptr;
    if (!checkChild(child, &sprite)) return;
    // Read before Node::addChild() runs, since afterwards the child may have this node as parent.
    // A child that already had a parent gets no new slot here.
    const bool adopted = child->getParent() == nullptr;
    if (adopted && !hasRoomFor(sprite)) return;
    Node::addChild(child, localZOrder, tag);
    if (adopted) appendChild(sprite);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    Sprite* sprite = nullptr;
    if (!checkChild(child, &sprite)) return;
    const bool adopted = child->getParent() == nullptr;
    if (adopted && !hasRoomFor(sprite)) return;
    Node::addChild(child, localZOrder, name);
    if (adopted) appendChild(sprite);
}

void SpriteBatchNode::reorderChild(Node* child, int localZOrder) {
    QLASSERT(child != nullptr, "the child should not be null");
    if (!child) return;
    QLASSERT(_children.contains(child), "Child doesn't belong to Sprite");
    if (!_children.contains(child)) return;
    // An unchanged z order returns early and so causes no new sort.
    if (localZOrder == child->getLocalZOrder()) return;
    Node::reorderChild(child, localZOrder);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    QLASSERT(_children.contains(child), "sprite batch node should contain the child");
    if (!_children.contains(child)) return;
    // Done while the child is still held in _children. The cast relies on both addChild()
    // overloads admitting Sprites only.
    removeSpriteFromAtlas(static_cast<Sprite*>(child));
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Walks _descendants rather than _children, so sprites at every depth leave batch mode, and
    // does so before the removal below can release them.
    for (Sprite* sprite : _descendants) sprite->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
    _descendants.clear();
    _textureAtlas->removeAllQuads();
}

// Appends the sprite and then its subtree, depth first, ignoring z order: with 2 sprites present,
// a sprite with one child takes index 2 and the child 3. The dirty order mark makes the next visit
// sort them into place.
void SpriteBatchNode::appendChild(Sprite* sprite) {
    _childOrderDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    // Callers ask hasRoomFor first; a full atlas here leaves the sprite undrawn, not the process.
    if (_textureAtlas->getTotalQuads() == _textureAtlas->getCapacity() && !increaseAtlasCapacity()) return;
    _descendants.push_back(sprite);
    const ssize_t index = static_cast<ssize_t>(_descendants.size()) - 1;
    sprite->setAtlasIndex(index);
    // This quad mainly reserves the slot; the dirty mark set above has the next update write it in
    // batch space.
    ColoredTexturedQuad quad = sprite->getQuad();
    _textureAtlas->insertQuad(&quad, index);
    for (Node* child : sprite->getChildren()) appendChild(static_cast<Sprite*>(child));
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    // Read first, because leaving batch mode resets the sprite's index to -1.
    const ssize_t index = sprite->getAtlasIndex();
    sprite->setBatchNode(nullptr);
    auto it = std::find(_descendants.begin(), _descendants.end(), sprite);
    if (it != _descendants.end()) {
        // The later sprites take their new indices while their quads are still at the old ones,
        // from which they read their corners back.
        for (auto next = it + 1; next != _descendants.end(); ++next) (*next)->setAtlasIndex((*next)->getAtlasIndex() - 1);
        _descendants.erase(it);
    }
    // Removing index 1 of 5 has already renumbered sprites 2, 3 and 4 to 1, 2 and 3; now their
    // quads follow. A sprite that never got a slot has index -1 and is skipped.
    if (index >= 0) _textureAtlas->removeQuadAtIndex(index);
    // Each call reads the child's index afresh, so the renumbering just done is taken into
    // account.
    for (Node* child : sprite->getChildren()) {
        if (child) removeSpriteFromAtlas(static_cast<Sprite*>(child));
    }
}

bool SpriteBatchNode::increaseAtlasCapacity() {
    // Grows by about a third: 29 becomes 30 * 4 / 3 = 40. The added 1 keeps tiny sizes growing
    // despite integer division, as 1 becomes 2 and 0 becomes 1.
    const ssize_t capacity = _textureAtlas->getCapacity();
    // 16-bit indices cap the atlas; the last step stops there.
    const ssize_t quantity = std::min((capacity + 1) * 4 / 3, TextureAtlas::MAX_QUADS);
    if (quantity <= capacity) {
        log("quillon: SpriteBatchNode: the atlas is full at %d sprites", static_cast<int>(capacity));
        return false;
    }
    log("quillon: SpriteBatchNode: resizing TextureAtlas capacity from [%d] to [%d].", static_cast<int>(capacity),
        static_cast<int>(quantity));
    if (!_textureAtlas->resizeCapacity(quantity)) {
        log("%s : %s", "increaseAtlasCapacity", "quillon: WARNING: Not enough memory to resize the atlas");
        QLASSERT(false, "Not enough memory to resize the atlas");
        return false;
    }
    return true;
}

// Gives the sprite a slot without entering it in _children or _descendants, so draw() does not
// update it through this node; its quad is written here at once instead.
void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, ssize_t index) {
    QLASSERT(sprite != nullptr, "Argument must be non-nullptr");
    if (!sprite) {
        QLASSERT(false, "QLSpriteBatchNode only supports Sprites as children");
        return;
    }
    // Repeats until the index fits and one slot is free, as one step may not reach a distant
    // index. If growth fails, the sprite has not been touched yet.
    while (index >= _textureAtlas->getCapacity() || _textureAtlas->getCapacity() == _textureAtlas->getTotalQuads()) {
        if (!increaseAtlasCapacity()) return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    ColoredTexturedQuad quad = sprite->getQuad();
    // The quads from the index on move up, and the sprites drawn from them keep their indices.
    if (index < _textureAtlas->getTotalQuads()) {
        for (Sprite* descendant : _descendants) {
            if (descendant->getAtlasIndex() >= index) descendant->releaseAtlasSlot();
        }
    }
    _textureAtlas->insertQuad(&quad, index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

// --- order ---

void SpriteBatchNode::sortAllChildren() {
    if (!_childOrderDirty) return;
    std::sort(_children.begin(), _children.end(), nodeComparisonLess);
    if (!_children.empty()) {
        // Every subtree is sorted before indices are dealt out, because updateAtlasIndex() takes
        // the front child to have the lowest z order.
        for (Node* child : _children) child->sortAllChildren();
        ssize_t index = 0;
        for (Node* child : _children) updateAtlasIndex(static_cast<Sprite*>(child), &index);
    }
    _childOrderDirty = false;
}

// Numbers a subtree in drawing order: children with negative z, the sprite itself, then the rest.
// From index 0, a sprite with children at z -1 and 2 gives them 0 and 2 and takes 1 itself.
// *curIndex is the next slot to fill, and the slots before it are settled.
void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, ssize_t* curIndex) {
    auto place = [this, sprite, curIndex] {
        const ssize_t oldIndex = sprite->getAtlasIndex();
        sprite->setAtlasIndex(*curIndex);
        if (oldIndex != *curIndex) swap(oldIndex, *curIndex);
        ++*curIndex;
    };
    const Vector<Node*>& children = sprite->getChildren();
    if (children.empty()) {
        place();
        return;
    }
    bool needNewIndex = true;
    if (children.front()->getLocalZOrder() >= 0) {
        place();
        needNewIndex = false;
    }
    for (Node* child : children) {
        if (needNewIndex && child->getLocalZOrder() >= 0) {
            place();
            needNewIndex = false;
        }
        updateAtlasIndex(static_cast<Sprite*>(child), curIndex);
    }
    // Reached with the flag still set when all children have negative z; the sprite then comes
    // after them.
    if (needNewIndex) place();
}

// Exchanges two slots and their _descendants entries together, keeping both in step. With A, B, C
// listed and C due at 0, C already has index 0, A takes 2, and the list becomes C, B, A.
void SpriteBatchNode::swap(ssize_t oldIndex, ssize_t newIndex) {
    const ssize_t count = static_cast<ssize_t>(_descendants.size());
    QLASSERT(oldIndex >= 0 && oldIndex < count && newIndex >= 0 && newIndex < count, "Invalid index");
    if (oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex >= count) return;
    // The sprite at the new index takes the old one while its quad is still there (it reads its
    // corners back from it); the caller gave the other sprite its new index before the call.
    _descendants[static_cast<size_t>(newIndex)]->setAtlasIndex(oldIndex);
    ColoredTexturedQuad* quads = _textureAtlas->getQuads();
    std::swap(quads[oldIndex], quads[newIndex]);
    std::swap(_descendants[static_cast<size_t>(oldIndex)], _descendants[static_cast<size_t>(newIndex)]);
}

// --- drawing ---

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Comes before drawing so that the quads are in z order when the command is queued.
    sortAllChildren();
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisitableByVisitingCamera()) return;
    _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    // The children are not visited one by one; draw() updates them and covers them all with one
    // command.
    draw(renderer, _modelViewTransform, flags);
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || _textureAtlas->getTotalQuads() == 0) return;
    Sprite::updateChildrenOfBatch(this, _textureAtlas, _children);
    // The renderer is given the address of this member, so the command has to outlive the call.
    _batchCommand.init(_globalZOrder, getGLProgram(), _blendFunc, _textureAtlas, transform, flags);
    renderer->addCommand(&_batchCommand);
}

NS_QL_END
