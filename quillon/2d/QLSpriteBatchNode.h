#pragma once
// quillon::SpriteBatchNode: draws every sprite below it (at any depth) that shares its texture
// with one batch command. Each sprite keeps its quad at an index of the batch node's texture
// atlas and rewrites it only when it changed; the atlas order is kept equal to the drawing order
// of the sprite tree (re-indexed when the child order changes), and grows as sprites arrive.
// Children must be sprites of the batch node's texture. Labels and tile layers build on it.
#include <string>
#include <vector>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/renderer/QLBatchCommand.h"

NS_QL_BEGIN

class Sprite;
class Texture2D;
class TextureAtlas;

class SpriteBatchNode : public Node, public TextureProtocol {
public:
    // An atlas of capacity 0 holds the default 29 quads.
    static const int DEFAULT_CAPACITY = 29;

    // Contract: the texture is not null and the capacity not negative.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);

    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;

    bool init() override;
    bool initWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // The sprites of the tree in atlas order.
    const std::vector<Sprite*>& getDescendants() const { return _descendants; }

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // --- what sprites call ---
    // Takes the sprite and its subtree into the atlas at the end.
    void appendChild(Sprite* sprite);
    // Whether the sprite and its subtree fit the atlas, which 16-bit indices cap at
    // TextureAtlas::MAX_QUADS sprites; when they do not, a log line says so and the caller refuses
    // the sprite.
    bool hasRoomFor(Sprite* sprite) const;
    // Takes the sprite's quad and its subtree's out of the atlas and out of batch mode.
    void removeSpriteFromAtlas(Sprite* sprite);
    void markChildOrderDirty(bool dirty) { _childOrderDirty = dirty; }
    // For callers that keep atlas indices themselves (labels, tile layers): the sprite's quad at
    // the index, later quads moved up; the sprite is not made a child nor a descendant.
    void insertQuadFromSprite(Sprite* sprite, ssize_t index);
    // Grows the atlas by a third, up to the cap; false when it cannot grow.
    bool increaseAtlasCapacity();

    // --- node ---
    std::string getDescription() const override;
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void reorderChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void updateBlendFunc();
    // Gives the sprite (placed before its children of Z >= 0) and its subtree the next indices.
    void updateAtlasIndex(Sprite* sprite, ssize_t* curIndex);
    void swap(ssize_t oldIndex, ssize_t newIndex);
    bool checkChild(Node* child, Sprite** sprite) const;

    TextureAtlas* _textureAtlas = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    BatchCommand _batchCommand;
    std::vector<Sprite*> _descendants;
};

NS_QL_END
