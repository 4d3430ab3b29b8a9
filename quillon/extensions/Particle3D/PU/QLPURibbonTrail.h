#pragma once
// quillon::PURibbonTrail: a billboard chain set whose chains follow scene-graph nodes, laying
// elements at a fixed spacing behind each node and fading the older ones.
#include <map>
#include <utility>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUBillboardChain.h"

NS_QL_BEGIN

class Node;

class PURibbonTrail : public PUBillboardChain {
public:
    using NodeList = std::vector<Node*>;
    using IndexVector = std::vector<size_t>;

    PURibbonTrail(const std::string& name, const std::string& texFile = "", size_t maxElements = 20,
                  size_t numberOfChains = 1, bool useTextureCoords = true, bool useColours = true);
    ~PURibbonTrail() override;

    // What one chain of `elements` keeps with what the trail keeps for it (its colours, widths,
    // free entry and tracked node), in bytes, before it is drawn.
    static size_t bytesPerChain(size_t elements) {
        return PUBillboardChain::bytesPerChain(elements) + 2 * sizeof(Vec4) + 2 * sizeof(float) + 3 * sizeof(size_t) +
               sizeof(std::pair<const Node* const, size_t>) + 4 * sizeof(void*) +
               sizeof(std::pair<const Node*, size_t>);
    }

    // Refuses 0 (the spacing would be zero and a moving node would lay elements without end).
    void setMaxChainElements(size_t maxElements) override;
    void setNumberOfChains(size_t numChains) override;
    void clearChain(size_t chainIndex) override;

    virtual void addNode(Node* n);
    virtual void removeNode(Node* n);
    virtual size_t getChainIndexForNode(const Node* n);
    // Refuses a length of 0 or less, for the same reason.
    virtual void setTrailLength(float len);
    virtual float getTrailLength() const { return _trailLength; }
    virtual void setInitialColour(size_t chainIndex, const Vec4& col);
    virtual void setInitialColour(size_t chainIndex, float r, float g, float b, float a = 1.0f);
    virtual const Vec4& getInitialColour(size_t chainIndex) const;
    virtual void setColourChange(size_t chainIndex, const Vec4& valuePerSecond);
    virtual void setInitialWidth(size_t chainIndex, float width);
    virtual float getInitialWidth(size_t chainIndex) const;
    virtual void setWidthChange(size_t chainIndex, float widthDeltaPerSecond);
    virtual float getWidthChange(size_t chainIndex) const;
    virtual void setColourChange(size_t chainIndex, float r, float g, float b, float a);
    virtual const Vec4& getColourChange(size_t chainIndex) const;

    void setParentNode(Node* parent) { _parentNode = parent; }
    // The fading step on the shared timer, then every tracked node's chain follows its node.
    // Without followNodes (the caller has not moved a node since the last follow, as in the
    // ribbon-trail render's later calls of a frame) only the trails the last follow left one
    // element length from the element behind their head follow again, which gives each one
    // more element, as a follow of every node would; the others would only move their heads to
    // where they already are. The fade due waits in applyPendingChange until a follow: fading
    // is monotone and clamped, so several steps at once give what they give one by one.
    void timeUpdate(float deltaTime, bool followNodes = true);
    // The fade the time updates without a follow left due; the next follow applies it first.
    void applyPendingChange();
    const NodeList& getNodes() const { return _nodeList; }

    // The change timer shared by every trail of the process (tests reset it).
    static float& sharedChangeTimer();

protected:
    void resetTrail(size_t index, Node* node);
    void resetAllTrails();
    // True when the next follow, with the node where it is, would lay down one more element.
    bool updateTrail(size_t index, const Node* node, const Mat4* parentWorldToNode);
    void forgetFollowAgain(size_t chainIndex);
    void applyColourAndWidthChange(float time);
    void checkNeedTimeUpdate();
    Vec3 trackedPosition(const Node* node, const Mat4* parentWorldToNode = nullptr) const;

    NodeList _nodeList;
    IndexVector _nodeIndexList;
    IndexVector _freeChains;
    std::map<const Node*, size_t> _nodeToChainIndex;
    float _trailLength = 100;
    float _elemLength = 0;
    float _squaredElemLength = 0;
    std::vector<Vec4> _initialColour;
    std::vector<Vec4> _deltaColour;
    std::vector<float> _initialWidth;
    std::vector<float> _deltaWidth;
    Node* _parentNode = nullptr;
    bool _needTimeUpdate = false;
    float _pendingChangeTime = 0;
    // The trails the last follow left one element length from the element behind their head.
    std::vector<std::pair<const Node*, size_t>> _followAgain;
    bool _lengthChangedSinceFollow = false;
};

NS_QL_END
