/*
 * Draws trails behind moving nodes by giving each tracked node one chain of the billboard chain.
 * _nodeList and _nodeIndexList run in parallel, _nodeToChainIndex holds the same pairing for
 * lookups, and _freeChains holds the indices no node uses. timeUpdate drives the rest: it gathers
 * fade time, applies it to the laid elements and then lets updateTrail move each head to its node.
 * Trails that need one more step although their node stands still are remembered in _followAgain.
 */
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrail.h"

#include <algorithm>
#include <cmath>

#include "quillon/2d/QLNode.h"

NS_QL_BEGIN

float& PURibbonTrail::sharedChangeTimer() {
    // One static for all trails, returned by reference so that timeUpdate can both read and reset
    // it.
    static float timer = 0;
    return timer;
}

PURibbonTrail::PURibbonTrail(const std::string& name, const std::string& texFile, size_t maxElements,
                             size_t numberOfChains, bool useTextureCoords, bool useColours)
    : PUBillboardChain(name, texFile, maxElements, 0, useTextureCoords, useColours, true) {
    setTrailLength(100);
    // The base is built with zero chains so that this call sees every chain as new; it then fills
    // the colour and width arrays and _freeChains. With chains already present, no free index
    // would be added for them.
    setNumberOfChains(numberOfChains);
    setTextureCoordDirection(DIRECTION_V);
}

PURibbonTrail::~PURibbonTrail() = default;

void PURibbonTrail::addNode(Node* n) {
    if (_nodeList.size() == _chainCount) {
        QLREPORT(false, " cannot monitor any more nodes, chain count exceeded");
        return;
    }
    // The count check above guarantees a free index here, since every chain is either free or held
    // by one tracked node.
    const size_t chainIndex = _freeChains.back();
    _freeChains.pop_back();
    _nodeIndexList.push_back(chainIndex);
    _nodeToChainIndex[n] = chainIndex;
    resetTrail(chainIndex, n);
    _nodeList.push_back(n);
}

void PURibbonTrail::removeNode(Node* n) {
    auto it = std::find(_nodeList.begin(), _nodeList.end(), n);
    if (it == _nodeList.end()) return;
    const auto position = it - _nodeList.begin();
    const size_t chainIndex = _nodeIndexList[position];
    // The base version is called on purpose: this class's clearChain would start the trail again,
    // as the node is still in the lists at this point.
    PUBillboardChain::clearChain(chainIndex);
    forgetFollowAgain(chainIndex);
    _freeChains.push_back(chainIndex);
    _nodeList.erase(it);
    _nodeIndexList.erase(_nodeIndexList.begin() + position);
    _nodeToChainIndex.erase(n);
}

size_t PURibbonTrail::getChainIndexForNode(const Node* n) {
    auto it = _nodeToChainIndex.find(n);
    QLREPORT(it != _nodeToChainIndex.end(), "This node is not being tracked");
    return it == _nodeToChainIndex.end() ? SEGMENT_EMPTY : it->second;
}

void PURibbonTrail::setTrailLength(float len) {
    // Written as a negation so that NaN is turned away together with zero and negative lengths.
    if (!(len > 0)) return;
    _trailLength = len;
    if (_maxElementsPerChain == 0) return;
    const float before = _elemLength;
    _elemLength = _trailLength / _maxElementsPerChain;
    _squaredElemLength = _elemLength * _elemLength;
    // Makes the next timeUpdate follow every node, even when called without a move, because the
    // spacing the trails were laid with no longer holds.
    if (_elemLength != before) _lengthChangedSinceFollow = true;
}

void PURibbonTrail::setMaxChainElements(size_t maxElements) {
    if (maxElements == 0) return;
    PUBillboardChain::setMaxChainElements(maxElements);
    _elemLength = _trailLength / _maxElementsPerChain;
    _squaredElemLength = _elemLength * _elemLength;
    // Restarts the trails, since their elements were laid for the old count and spacing: a length
    // of 100 over 20 elements gives 5 each, over 50 it gives 2.
    resetAllTrails();
}

void PURibbonTrail::setNumberOfChains(size_t numChains) {
    if (numChains < _nodeList.size()) {
        QLREPORT(false, "Can't shrink the number of chains less than number of tracking nodes");
        return;
    }
    // A tracked node must keep a chain that still exists.
    for (size_t index : _nodeIndexList) {
        // The count check alone is not enough: a single node on chain 4 would pass a shrink to
        // three chains and then point past the end.
        if (index >= numChains) {
            QLREPORT(false, "Can't shrink the number of chains below a tracked node's chain");
            return;
        }
    }
    const size_t oldChains = getNumberOfChains();
    PUBillboardChain::setNumberOfChains(numChains);
    _initialColour.resize(numChains, Vec4(1, 1, 1, 1));
    _deltaColour.resize(numChains, Vec4(0, 0, 0, 0));
    _initialWidth.resize(numChains, 10);
    _deltaWidth.resize(numChains, 0);
    if (numChains < oldChains) {
        _freeChains.erase(std::remove_if(_freeChains.begin(), _freeChains.end(),
                                         [numChains](size_t index) { return index >= numChains; }),
                          _freeChains.end());
    } else if (numChains > oldChains) {
        // each new index in front of the others, the highest first: handed out lowest first.
        // One insertion: one at a time is quadratic in a quota of tens of thousands.
        std::vector<size_t> added;
        added.reserve(numChains - oldChains);
        // Growing from two chains to four adds 3, 2 at the front. addNode takes from the back, so
        // indices that were already free go first, then 2, then 3.
        for (size_t i = numChains; i-- > oldChains;) added.push_back(i);
        _freeChains.insert(_freeChains.begin(), added.begin(), added.end());
    }
    resetAllTrails();
}

void PURibbonTrail::clearChain(size_t chainIndex) {
    PUBillboardChain::clearChain(chainIndex);
    auto it = std::find(_nodeIndexList.begin(), _nodeIndexList.end(), chainIndex);
    // A chain still tracked by a node starts again at once at the node's place instead of staying
    // empty.
    if (it != _nodeIndexList.end()) resetTrail(chainIndex, _nodeList[it - _nodeIndexList.begin()]);
}

void PURibbonTrail::setInitialColour(size_t chainIndex, const Vec4& col) {
    setInitialColour(chainIndex, col.x, col.y, col.z, col.w);
}

void PURibbonTrail::setInitialColour(size_t chainIndex, float r, float g, float b, float a) {
    if (!chainIndexInRange(chainIndex)) return;
    // Used for elements laid from now on; those already in the trail keep their colour until the
    // trail is reset.
    _initialColour[chainIndex] = Vec4(r, g, b, a);
}

const Vec4& PURibbonTrail::getInitialColour(size_t chainIndex) const {
    static const Vec4 none;
    return chainIndexInRange(chainIndex) ? _initialColour[chainIndex] : none;
}

void PURibbonTrail::setInitialWidth(size_t chainIndex, float width) {
    if (!chainIndexInRange(chainIndex)) return;
    _initialWidth[chainIndex] = width;
}

float PURibbonTrail::getInitialWidth(size_t chainIndex) const {
    return chainIndexInRange(chainIndex) ? _initialWidth[chainIndex] : 0;
}

void PURibbonTrail::setWidthChange(size_t chainIndex, float widthDeltaPerSecond) {
    if (!chainIndexInRange(chainIndex)) return;
    // The change is subtracted over time, so a positive value narrows the trail and a negative one
    // widens it.
    _deltaWidth[chainIndex] = widthDeltaPerSecond;
    checkNeedTimeUpdate();
}

float PURibbonTrail::getWidthChange(size_t chainIndex) const {
    return chainIndexInRange(chainIndex) ? _deltaWidth[chainIndex] : 0;
}

void PURibbonTrail::setColourChange(size_t chainIndex, const Vec4& valuePerSecond) {
    setColourChange(chainIndex, valuePerSecond.x, valuePerSecond.y, valuePerSecond.z, valuePerSecond.w);
}

void PURibbonTrail::setColourChange(size_t chainIndex, float r, float g, float b, float a) {
    if (!chainIndexInRange(chainIndex)) return;
    _deltaColour[chainIndex] = Vec4(r, g, b, a);
    checkNeedTimeUpdate();
}

const Vec4& PURibbonTrail::getColourChange(size_t chainIndex) const {
    static const Vec4 none;
    return chainIndexInRange(chainIndex) ? _deltaColour[chainIndex] : none;
}

void PURibbonTrail::checkNeedTimeUpdate() {
    // Recomputed over all chains rather than just set, because clearing one chain's change must
    // not stop the fade of another.
    _needTimeUpdate = false;
    for (size_t i = 0; i < _chainCount && i < _deltaWidth.size(); ++i) {
        if (_deltaWidth[i] != 0 || !(_deltaColour[i] == Vec4(0, 0, 0, 0))) {
            _needTimeUpdate = true;
            break;
        }
    }
}

Vec3 PURibbonTrail::trackedPosition(const Node* node, const Mat4* parentWorldToNode) const {
    Vec3 position = node->getPosition3D();
    // Moves the point into the space of _parentNode. The caller's matrix, when given, spares
    // computing the parent's transform again for each node.
    if (parentWorldToNode) {
        parentWorldToNode->transformPoint(&position);
    } else if (_parentNode) {
        _parentNode->getWorldToNodeTransform().transformPoint(&position);
    }
    return position;
}

void PURibbonTrail::resetTrail(size_t index, Node* node) {
    if (index >= _chainCount) return;
    forgetFollowAgain(index);
    ChainSegment& seg = _chainSegmentList[index];
    seg.head = seg.tail = SEGMENT_EMPTY;
    const Element e(trackedPosition(node), _initialWidth[index], 0.0f, _initialColour[index], node->getRotationQuat());
    // two coincident elements: the chain's first, zero-length quad
    addChainElement(index, e);
    addChainElement(index, e);
}

void PURibbonTrail::resetAllTrails() {
    for (size_t i = 0; i < _nodeList.size(); ++i) resetTrail(_nodeIndexList[i], _nodeList[i]);
}

bool PURibbonTrail::updateTrail(size_t index, const Node* node, const Mat4* parentWorldToNode) {
    // A zero element length must stop here, or a node that has not moved would lead to a division
    // of zero by zero below.
    if (index >= _chainCount || _maxElementsPerChain == 0 || !(_squaredElemLength > 0)) return false;
    ChainSegment& seg = _chainSegmentList[index];
    if (seg.head == SEGMENT_EMPTY) return false;
    Vec3 lastPos;
    bool done = false;
    while (!done) {
        Element& headElem = _chainElementList[seg.start + seg.head];
        size_t nextElemIdx = seg.head + 1;
        if (nextElemIdx == _maxElementsPerChain) nextElemIdx = 0;
        Element& nextElem = _chainElementList[seg.start + nextElemIdx];
        const Vec3 newPos = trackedPosition(node, parentWorldToNode);
        lastPos = newPos;
        Vec3 diff = newPos - nextElem.position;
        const float sqlen = diff.lengthSquared();
        // Compares the node with the element behind the head. With an element length of 5 and a
        // node 12 away, the head is pinned at 5 and a new head laid at 12; the remaining 7 is
        // still too long, so the next round pins that head at 10 and lays another at 12, leaving
        // 2. Shorter moves just drag the head along.
        if (sqlen >= _squaredElemLength) {
            const Vec3 scaledDiff = diff * (_elemLength / std::sqrt(sqlen));
            headElem.position = nextElem.position + scaledDiff;
            const Element newElem(newPos, _initialWidth[index], 0.0f, _initialColour[index], node->getRotationQuat());
            const size_t formerHead = seg.head;
            addChainElement(index, newElem);
            diff = newPos - _chainElementList[seg.start + formerHead].position;
            if (diff.lengthSquared() <= _squaredElemLength) done = true;
        } else {
            headElem.position = newPos;
            done = true;
        }
        // a full chain gives the head's growth back at the tail
        if ((seg.tail + 1) % _maxElementsPerChain == seg.head) {
            Element& tailElem = _chainElementList[seg.start + seg.tail];
            const size_t preTailIdx = seg.tail == 0 ? _maxElementsPerChain - 1 : seg.tail - 1;
            Element& preTailElem = _chainElementList[seg.start + preTailIdx];
            const Vec3 taildiff = tailElem.position - preTailElem.position;
            const float taillen = taildiff.length();
            if (static_cast<double>(taillen) > 1e-6) {
                // Keeps the total length steady: with an element length of 5 and a head segment of
                // 2, the tail segment shrinks to 3. The length test above avoids dividing by zero
                // when the last two elements coincide.
                const float tailsize = _elemLength - diff.length();
                tailElem.position = preTailElem.position + taildiff * (tailsize / taillen);
            }
        }
    }
    _vertexContentDirty = true;
    // The test the next follow starts with, on the same numbers: with the node where it is, the
    // element behind the head one element length away makes it lay down one more.
    size_t nextElemIdx = seg.head + 1;
    if (nextElemIdx == _maxElementsPerChain) nextElemIdx = 0;
    // A node exactly 10 away with an element length of 5 ends with a gap of 5: the loop accepts
    // it, but this test gives true, so one more element follows next time.
    return (lastPos - _chainElementList[seg.start + nextElemIdx].position).lengthSquared() >= _squaredElemLength;
}

void PURibbonTrail::applyColourAndWidthChange(float time) {
    for (size_t i = 0; i < _chainCount; ++i) {
        const ChainSegment& seg = _chainSegmentList[i];
        if (seg.head == SEGMENT_EMPTY || seg.head == seg.tail) continue;
        // Starts behind the head, which keeps its initial look while it sits on the node, and
        // wraps around the ring up to and including the tail. With four elements, head 3 and tail
        // 1, it visits 0 and 1.
        for (size_t e = seg.head + 1;; ++e) {
            e = e % _maxElementsPerChain;
            Element& elem = _chainElementList[seg.start + e];
            elem.width = elem.width - time * _deltaWidth[i];
            if (!(elem.width > 0)) elem.width = 0;
            elem.colour = elem.colour - _deltaColour[i] * time;
            elem.colour.clamp(Vec4(0, 0, 0, 0), Vec4(1, 1, 1, 1));
            if (e == seg.tail) break;
        }
    }
}

void PURibbonTrail::timeUpdate(float deltaTime, bool followNodes) {
    if (_needTimeUpdate) {
        // Kept as the trails have always faded: the timer is one for the process and every call
        // adds to it (one per particle of every ribbon-trail render), so the fade speed follows
        // the particle count.
        float& timer = sharedChangeTimer();
        if (timer > 0.5f) {
            _pendingChangeTime += deltaTime;
            _vertexContentDirty = true;
            timer = 0;
        }
        timer += deltaTime;
    }
    // A later follow finds the nodes where this one left them: only a trail whose follow ended
    // one element length from the element behind its head lays down one more element, and
    // after that the head is on its node. So a follow without a move follows just those trails,
    // unless the element length changed since.
    if (!followNodes && !_lengthChangedSinceFollow && _followAgain.empty()) return;
    // Applied before following, so that elements laid in this call do not receive fade time
    // gathered before they existed. Calls that return early above leave that time pending.
    applyPendingChange();
    // the parent's transform once for all nodes, not an inverse per node
    Mat4 parentWorldToNode;
    if (_parentNode) parentWorldToNode = _parentNode->getWorldToNodeTransform();
    const Mat4* parent = _parentNode ? &parentWorldToNode : nullptr;
    if (followNodes || _lengthChangedSinceFollow) {
        _followAgain.clear();
        _lengthChangedSinceFollow = false;
        for (const auto& entry : _nodeToChainIndex) {
            if (updateTrail(entry.second, entry.first, parent)) _followAgain.emplace_back(entry.first, entry.second);
        }
        return;
    }
    std::vector<std::pair<const Node*, size_t>> followed;
    // The list is moved out first because the loop refills _followAgain, and appending to a vector
    // while iterating over it would invalidate the iterators.
    followed.swap(_followAgain);
    for (const auto& entry : followed) {
        if (updateTrail(entry.second, entry.first, parent)) _followAgain.push_back(entry);
    }
}

void PURibbonTrail::forgetFollowAgain(size_t chainIndex) {
    // Entries hold plain node pointers, so a removed node must be dropped here before a later
    // follow reads it; a reset trail drops its entry too, as its old gap is gone.
    _followAgain.erase(std::remove_if(_followAgain.begin(), _followAgain.end(),
                                      [chainIndex](const std::pair<const Node*, size_t>& entry) {
                                          return entry.second == chainIndex;
                                      }),
                       _followAgain.end());
}

void PURibbonTrail::applyPendingChange() {
    if (_pendingChangeTime == 0) return;
    applyColourAndWidthChange(_pendingChangeTime);
    _pendingChangeTime = 0;
}

NS_QL_END
