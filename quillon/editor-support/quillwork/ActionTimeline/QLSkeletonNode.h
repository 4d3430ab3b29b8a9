#pragma once
// quillwork::timeline::SkeletonNode: the root of a tree of bones. It is its own root skeleton, so
// every bone added below it joins its registry by name. It takes over the drawing of its bones:
// it visits the skins of all its visible bones in one order (local Z, then arrival, across the
// whole tree), then draws its own rack, a four-pointed star, and all bones' racks in one batch.
//
// Engine thread only.
#include <string>
#include <vector>

#include "quillon/base/QLMap.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLBoneNode.h"

namespace quillwork::timeline {

class SkeletonNode : public BoneNode {
public:
    static SkeletonNode* create();

    ~SkeletonNode() override;

    // The bone registered under a name, or null.
    BoneNode* getBoneNode(const std::string& boneName) const { return _subBonesMap.at(boneName); }
    const quillon::Map<std::string, BoneNode*>& getAllSubBonesMap() const { return _subBonesMap; }
    // The bones whose skins and racks are drawn, in drawing order (brought up to date first).
    const quillon::Vector<BoneNode*>& getOrderedBones();
    const quillon::Vec2* getSkeletonRackVertices() const { return _squareVertices; }
    const quillon::Color4F* getSkeletonRackColors() const { return _squareColors; }

    void draw(quillon::Renderer* renderer, const quillon::Mat4& transform, uint32_t flags) override;
    void visit(quillon::Renderer* renderer, const quillon::Mat4& parentTransform, uint32_t parentFlags) override;
    quillon::Rect getBoundingBox() const override;
    bool init() override;
    void updateColor() override;

protected:
    friend class BoneNode;
    friend struct quillon::CreateAccess;
    SkeletonNode() = default;

    void updateVertices() override;
    void onDraw(const quillon::Mat4& transform, uint32_t flags) override;
    void refreshOrderedBones();
    void rebuildOrderedBones();
    void sortOrderedBones();
    void drawBatchedRacks(const quillon::Mat4& transform);

    quillon::Map<std::string, BoneNode*> _subBonesMap;
    quillon::Vec2 _squareVertices[8];
    quillon::Color4F _squareColors[8];
    quillon::Vec3 _noMVPVertices[8];
    quillon::Vector<BoneNode*> _subOrderedAllBones;
    bool _subBonesDirty = true;
    bool _subBonesOrderDirty = true;
    std::vector<quillon::Vec3> _batchedBoneVertices;
    std::vector<quillon::Color4F> _batchedBoneColors;
    int _batchedVerticesCount = 0;
    quillon::CustomCommand _batchBoneCommand;
};

}  // namespace quillwork::timeline
