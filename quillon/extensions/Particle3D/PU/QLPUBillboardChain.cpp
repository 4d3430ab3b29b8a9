/*
 * Keeps many rings of elements in one flat list and turns them into a single indexed triangle mesh
 * queued for drawing. Edits to elements only touch the list and raise dirty flags; render then
 * rebuilds the vertices and indices that are marked, checks the texture against the cache and
 * queues one mesh command. An element's slot in the flat list fixes its two vertex numbers, so the
 * vertex pass and the index pass run separately and still agree. Changing the number or length of
 * chains empties them all and leaves new GPU buffers to the next update.
 */
#include "quillon/extensions/Particle3D/PU/QLPUBillboardChain.h"

#include <algorithm>
#include <limits>

#include "quillon/2d/QLCamera.h"
#include "quillon/3d/QLParticleSystem3D.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLMeshCommand.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

static_assert(sizeof(PUBillboardChain::VertexInfo) == 36, "the chain's vertex layout is fixed");

// The largest size_t can't be a real ring position, so head and tail can use it to mean that the
// chain holds nothing.
const size_t PUBillboardChain::SEGMENT_EMPTY = std::numeric_limits<size_t>::max();

PUBillboardChain::PUBillboardChain(const std::string& /*name*/, const std::string& texFile, size_t maxElements,
                                   size_t numberOfChains, bool useTextureCoords, bool useColours, bool dynamic)
    : _maxElementsPerChain(maxElements),
      _chainCount(numberOfChains),
      _useTexCoords(useTextureCoords),
      _useVertexColour(useColours),
      _dynamic(dynamic),
      _texFile(texFile) {
    // The state block must exist before init runs, because init writes to it. Init also turns the
    // depth test and face culling on, so those are the values a new chain draws with.
    _stateBlock = RenderState::StateBlock::create();
    QL_SAFE_RETAIN(_stateBlock);
    _stateBlock->setCullFace(false);
    _stateBlock->setCullFaceSide(GL_BACK);
    _stateBlock->setDepthTest(false);
    _stateBlock->setDepthWrite(false);
    _stateBlock->setBlend(true);
    setupChainContainers();
    init(texFile);
}

PUBillboardChain::~PUBillboardChain() {
    delete _meshCommand;
    _meshCommand = nullptr;
    QL_SAFE_RELEASE(_stateBlock);
    QL_SAFE_RELEASE(_glProgramState);
    QL_SAFE_RELEASE(_vertexBuffer);
    QL_SAFE_RELEASE(_indexBuffer);
    QL_SAFE_RELEASE(_texture);
}

// Shares the total among the chains by whole division: 1000 elements asked for 50,000 chains gives
// 1,000,000 / 50,000 = 20. Zero chains count as one, which avoids dividing by zero. Above a
// million chains the quotient is 0 and is raised to 1, so the total then exceeds the limit.
size_t PUBillboardChain::elementsPerChainFitting(size_t requested, size_t chains) {
    return std::min(requested, std::max<size_t>(1, kMaxElementsInAll / std::max<size_t>(1, chains)));
}

size_t PUBillboardChain::elementsPerChainWithin(size_t requested, size_t chains, const char* who) {
    const size_t fits = elementsPerChainFitting(requested, chains);
    if (requested <= fits) return requested;
    log("%s: max_elements %zu for %zu particles is more than %zu elements in all; each chain gets %zu", who,
        requested, chains, kMaxElementsInAll, fits);
    return fits;
}

// Gives every chain a fixed stretch of the flat list: with 3 chains of 20, they start at 0, 20 and
// 40. Head and tail are offsets within that stretch, not list positions. All elements held so far
// are lost, as both lists are filled anew.
void PUBillboardChain::setupChainContainers() {
    _chainElementList.assign(_chainCount * _maxElementsPerChain, Element());
    _chainSegmentList.assign(_chainCount, ChainSegment());
    for (size_t i = 0; i < _chainCount; ++i) _chainSegmentList[i].start = i * _maxElementsPerChain;
}

// Both update passes call this first, and the flag lets only the first of them rebuild. The sizes
// follow from two vertices and six indices per element slot.
void PUBillboardChain::setupBuffers() {
    if (!_buffersNeedRecreating) return;
    QL_SAFE_RELEASE_NULL(_vertexBuffer);
    QL_SAFE_RELEASE_NULL(_indexBuffer);
    const size_t slots = _chainElementList.size();
    _vertexBuffer = VertexBuffer::create(sizeof(VertexInfo), static_cast<int>(2 * slots), GL_STATIC_DRAW);
    QL_SAFE_RETAIN(_vertexBuffer);
    _vertices.assign(2 * slots, VertexInfo());
    _indexBuffer = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_SHORT_16, static_cast<int>(6 * slots),
                                       GL_STATIC_DRAW);
    QL_SAFE_RETAIN(_indexBuffer);
    _indices.assign(6 * slots, 0);
    // The fresh index array holds only zeros, so nothing counts as drawable until
    // updateIndexBuffer has filled it. Code that asks for new buffers must therefore raise both
    // content flags too, as the setters below do.
    _indicesWritten = 0;
    _buffersNeedRecreating = false;
}

void PUBillboardChain::setMaxChainElements(size_t maxElements) {
    _maxElementsPerChain = maxElements;
    setupChainContainers();
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setNumberOfChains(size_t numChains) {
    _chainCount = numChains;
    setupChainContainers();
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setUseTextureCoords(bool use) {
    _useTexCoords = use;
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setTextureCoordDirection(TexCoordDirection dir) {
    _texCoordDir = dir;
    _vertexContentDirty = true;
}

// The start value goes to the first vertex of an element's pair and the end value to the second,
// so the range spans the strip's width while texCoord runs along its length.
void PUBillboardChain::setOtherTextureCoordRange(float start, float end) {
    _otherTexCoordRange[0] = start;
    _otherTexCoordRange[1] = end;
    _vertexContentDirty = true;
}

void PUBillboardChain::setUseVertexColours(bool use) {
    _useVertexColour = use;
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setDynamic(bool dyn) {
    _dynamic = dyn;
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

bool PUBillboardChain::chainIndexInRange(size_t chainIndex) const {
    const bool inRange = chainIndex < _chainCount;
    QLREPORT(inRange, "chainIndex out of bounds");
    return inRange;
}

// Adds the newest element at the head. In a ring of 3, the first goes to slot 2, then 1, then 0;
// the fourth wraps to slot 2, where the oldest lies, so the tail steps back to 1 and the oldest
// element is overwritten. A ring of length 0 takes nothing, since there is no slot to write.
void PUBillboardChain::addChainElement(size_t chainIndex, const Element& element) {
    if (!chainIndexInRange(chainIndex) || _maxElementsPerChain == 0) return;
    ChainSegment& seg = _chainSegmentList[chainIndex];
    if (seg.head == SEGMENT_EMPTY) {
        // the ring fills from its end, the head moving backwards
        seg.tail = _maxElementsPerChain - 1;
        seg.head = seg.tail;
    } else {
        seg.head = seg.head == 0 ? _maxElementsPerChain - 1 : seg.head - 1;
        if (seg.head == seg.tail) seg.tail = seg.tail == 0 ? _maxElementsPerChain - 1 : seg.tail - 1;
    }
    _chainElementList[seg.start + seg.head] = element;
    _indexContentDirty = _vertexContentDirty = true;
}

// Drops the oldest element by moving the tail one step towards the head. Removing the last one
// marks the chain empty, because head equal to tail means one element, not none.
void PUBillboardChain::removeChainElement(size_t chainIndex) {
    if (!chainIndexInRange(chainIndex)) return;
    ChainSegment& seg = _chainSegmentList[chainIndex];
    if (seg.head == SEGMENT_EMPTY) return;
    if (seg.tail == seg.head) {
        seg.head = seg.tail = SEGMENT_EMPTY;
    } else {
        seg.tail = seg.tail == 0 ? _maxElementsPerChain - 1 : seg.tail - 1;
    }
    _indexContentDirty = _vertexContentDirty = true;
}

// elementIndex counts from the head, so 0 is the newest element. It wraps round the ring and isn't
// checked against the number held. The remainder can't divide by zero: a chain with a head has a
// ring of at least one slot.
void PUBillboardChain::updateChainElement(size_t chainIndex, size_t elementIndex, const Element& element) {
    if (!chainIndexInRange(chainIndex)) return;
    ChainSegment& seg = _chainSegmentList[chainIndex];
    const bool filled = seg.head != SEGMENT_EMPTY;
    QLREPORT(filled, "Chain segment is empty");
    if (!filled) return;
    const size_t idx = (seg.head + elementIndex) % _maxElementsPerChain;
    _chainElementList[seg.start + idx] = element;
    // The indices depend only on where head and tail stand, so a changed element leaves them
    // valid.
    _vertexContentDirty = true;
}

const PUBillboardChain::Element& PUBillboardChain::getChainElement(size_t chainIndex, size_t elementIndex) const {
    // Static, so the reference handed back for a bad index or a ring of length 0 stays valid after
    // the call.
    static const Element none;
    if (!chainIndexInRange(chainIndex) || _maxElementsPerChain == 0) return none;
    const ChainSegment& seg = _chainSegmentList[chainIndex];
    // an empty chain has no head: read from the start of its ring
    const size_t head = seg.head == SEGMENT_EMPTY ? 0 : seg.head;
    return _chainElementList[seg.start + (head + elementIndex) % _maxElementsPerChain];
}

size_t PUBillboardChain::getNumChainElements(size_t chainIndex) const {
    if (!chainIndexInRange(chainIndex)) return 0;
    const ChainSegment& seg = _chainSegmentList[chainIndex];
    if (seg.head == SEGMENT_EMPTY) return 0;
    // The chain wraps past the ring's end: with 20 slots, head 18 and tail 1 it holds slots 18,
    // 19, 0 and 1, and 1 - 18 + 20 + 1 = 4. The unsigned subtraction may wrap on the way, but the
    // sum comes out right.
    if (seg.tail < seg.head) return seg.tail - seg.head + _maxElementsPerChain + 1;
    return seg.tail - seg.head + 1;
}

// Only head and tail are reset; the old elements stay in the list until they are overwritten.
void PUBillboardChain::clearChain(size_t chainIndex) {
    if (!chainIndexInRange(chainIndex)) return;
    ChainSegment& seg = _chainSegmentList[chainIndex];
    seg.head = seg.tail = SEGMENT_EMPTY;
    _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::clearAllChains() {
    for (size_t i = 0; i < _chainCount; ++i) clearChain(i);
}

// Walks each chain from head to tail and places two vertices per element, half a width to either
// side of the chain's line, at right angles to both that line and the direction to the eye. This
// makes the strip face the camera.
void PUBillboardChain::updateVertexBuffer(const Mat4& cameraWorld) {
    setupBuffers();
    if (!_vertexContentDirty) return;
    // Vertices not written below keep the defaults: white when vertex colours are off, and texture
    // coordinate (0, 0) when those are off.
    std::fill(_vertices.begin(), _vertices.end(), VertexInfo());
    // Elements 12 to 14 of the camera's world matrix are its translation, which is the eye
    // position.
    const Vec3 eyePos(cameraWorld.m[12], cameraWorld.m[13], cameraWorld.m[14]);
    bool reported = false;
    for (const ChainSegment& seg : _chainSegmentList) {
        // A strip needs two elements, so a chain with one has no quad; updateIndexBuffer skips the
        // same chains.
        if (seg.head == SEGMENT_EMPTY || seg.head == seg.tail) continue;
        size_t laste = seg.head;
        for (size_t e = seg.head;; ++e) {
            if (e == _maxElementsPerChain) e = 0;
            const size_t slot = seg.start + e;
            // vertex numbers are 16-bit: slots past them are not drawn
            if (2 * slot >= 65536) {
                if (!reported) QLREPORT(false, "Too many elements!");
                reported = true;
                break;
            }
            const size_t nexte = e + 1 == _maxElementsPerChain ? 0 : e + 1;
            const Element& elem = _chainElementList[slot];
            // The ends have one neighbour and use the difference to it; elements between them use
            // the difference from the previous to the next, which smooths the bend. All of these
            // point from head to tail, so the two edges don't swap sides along the strip.
            Vec3 chainTangent;
            if (e == seg.head) {
                chainTangent = _chainElementList[nexte + seg.start].position - elem.position;
            } else if (e == seg.tail) {
                chainTangent = elem.position - _chainElementList[laste + seg.start].position;
            } else {
                chainTangent = _chainElementList[nexte + seg.start].position -
                               _chainElementList[laste + seg.start].position;
            }
            const Vec3 vP1ToEye = eyePos - elem.position;
            Vec3 vPerpendicular;
            Vec3::cross(chainTangent, vP1ToEye, &vPerpendicular);
            vPerpendicular.normalize();
            vPerpendicular *= elem.width * 0.5f;
            // Vertices are placed by slot, not packed: slot 5 has vertices 10 and 11. The index
            // pass computes the same numbers.
            VertexInfo& v0 = _vertices[2 * slot];
            VertexInfo& v1 = _vertices[2 * slot + 1];
            v0.position = elem.position - vPerpendicular;
            v1.position = elem.position + vPerpendicular;
            if (_useVertexColour) {
                v0.color = elem.colour;
                v1.color = elem.colour;
            }
            if (_useTexCoords) {
                if (_texCoordDir == DIRECTION_U) {
                    v0.uv = Vec2(elem.texCoord, _otherTexCoordRange[0]);
                    v1.uv = Vec2(elem.texCoord, _otherTexCoordRange[1]);
                } else {
                    v0.uv = Vec2(_otherTexCoordRange[0], elem.texCoord);
                    v1.uv = Vec2(_otherTexCoordRange[1], elem.texCoord);
                }
            }
            if (e == seg.tail) break;
            laste = e;
        }
    }
    // The whole array goes up, gaps included, because its order must match the slots that the
    // indices refer to.
    if (_vertexBuffer && !_vertices.empty())
        _vertexBuffer->updateVertices(_vertices.data(), static_cast<int>(_vertices.size()), 0);
    _vertexContentDirty = false;
}

// Joins each element to the next with two triangles, so a chain of n elements gives n - 1 quads.
// Quads are packed one after another across the chains, unlike the vertices.
void PUBillboardChain::updateIndexBuffer() {
    setupBuffers();
    if (!_indexContentDirty) return;
    size_t written = 0;
    bool reported = false;
    for (const ChainSegment& seg : _chainSegmentList) {
        if (seg.head == SEGMENT_EMPTY || seg.head == seg.tail) continue;
        size_t e = seg.head;
        while (true) {
            size_t nexte = e + 1;
            if (nexte == _maxElementsPerChain) nexte = 0;
            // Stops this chain at the first quad whose vertices can't be numbered in 16 bits: slot
            // 32767 is the last usable one, with vertices 65534 and 65535. Later chains are still
            // tried, and the report comes once per update. The last test keeps the writes inside
            // the array.
            if (2 * (nexte + seg.start) >= 65536 || 2 * (e + seg.start) >= 65536 || written + 6 > _indices.size()) {
                if (!reported) QLREPORT(false, "Too many elements!");
                reported = true;
                break;
            }
            // For slots 3 and 4, a is 6 and b is 8, which gives the triangles 6, 7, 8 and 7, 9, 8.
            // They share the edge 7 to 8 and wind the same way, so culling treats both alike.
            const auto a = static_cast<uint16_t>((e + seg.start) * 2);
            const auto b = static_cast<uint16_t>((nexte + seg.start) * 2);
            _indices[written++] = a;
            _indices[written++] = static_cast<uint16_t>(a + 1);
            _indices[written++] = b;
            _indices[written++] = static_cast<uint16_t>(a + 1);
            _indices[written++] = static_cast<uint16_t>(b + 1);
            _indices[written++] = b;
            if (nexte == seg.tail) break;
            e = nexte;
        }
    }
    // Only the entries written are drawn: a chain that got shorter leaves no stale quads.
    _indicesWritten = written;
    if (_indexBuffer && written > 0) _indexBuffer->updateIndices(_indices.data(), static_cast<int>(written), 0);
    _indexContentDirty = false;
}

// Picks the texture program only when a texture was loaded; an empty name or a failed load gives
// the plain colour program. It can run again later, so it replaces the program state but keeps the
// mesh command.
void PUBillboardChain::init(const std::string& texFile) {
    bool textured = false;
    if (!texFile.empty()) {
        Director* director = Director::getInstance();
        Texture2D* tex = director->getTextureCache() ? director->getTextureCache()->addImage(texFile) : nullptr;
        if (tex) {
            // Retained before the old one is released, since both may be the same object.
            QL_SAFE_RETAIN(tex);
            QL_SAFE_RELEASE(_texture);
            _texture = tex;
            textured = true;
        }
    }
    // Only the program drawn with is asked for: each one built holds the driver's memory.
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(
        textured ? GLProgram::SHADER_3D_PARTICLE_TEXTURE : GLProgram::SHADER_3D_PARTICLE_COLOR);
    GLProgramState* state = program ? GLProgramState::create(program) : nullptr;
    if (state) {
        state->retain();
        // The offsets must follow VertexInfo: position at byte 0, texture coordinate at 12 and
        // colour at 20, with 36 bytes from one vertex to the next.
        state->setVertexAttribPointer("a_position", 3, GL_FLOAT, GL_FALSE, sizeof(VertexInfo), (GLvoid*)0);
        state->setVertexAttribPointer("a_texCoord", 2, GL_FLOAT, GL_FALSE, sizeof(VertexInfo),
                                      (GLvoid*)offsetof(VertexInfo, uv));
        state->setVertexAttribPointer("a_color", 4, GL_FLOAT, GL_FALSE, sizeof(VertexInfo),
                                      (GLvoid*)offsetof(VertexInfo, color));
    }
    // A command queued earlier this frame may still use the replaced state: let the frame's
    // autorelease pool drop it after the frame is drawn.
    if (_glProgramState) _glProgramState->autorelease();
    _glProgramState = state;
    if (!_meshCommand) _meshCommand = new MeshCommand();
    _meshCommand->setSkipBatching(true);
    _meshCommand->setTransparent(true);
    _stateBlock->setDepthTest(true);
    _stateBlock->setDepthWrite(false);
    _stateBlock->setCullFaceSide(GL_BACK);
    _stateBlock->setCullFace(true);
}

// Returns 0 when there is no texture. May replace _glProgramState through init, so callers must
// read that field only afterwards.
unsigned int PUBillboardChain::getTextureName() {
    Director* director = Director::getInstance();
    Texture2D* cached = (!_texFile.empty() && director->getTextureCache())
                            ? director->getTextureCache()->getTextureForKey(_texFile)
                            : nullptr;
    // Re-initialise only when the cache's texture changed: an untextured chain keeps its program.
    if (cached != _texture) {
        if (!cached) {
            // Released here because init with an empty name picks the colour program but leaves
            // _texture as it is.
            QL_SAFE_RELEASE_NULL(_texture);
            init("");
        } else {
            init(_texFile);
        }
    }
    return _texture ? _texture->getName() : 0;
}

void PUBillboardChain::setDepthTest(bool isDepthTest) { _stateBlock->setDepthTest(isDepthTest); }

void PUBillboardChain::setDepthWrite(bool isDepthWrite) { _stateBlock->setDepthWrite(isDepthWrite); }

// Does nothing without a visiting camera, as the vertices need an eye position. The updates come
// before the check for something to draw, since they create the buffers and set the index count.
void PUBillboardChain::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    const Camera* camera = Camera::getVisitingCamera();
    if (_chainSegmentList.empty() || !camera) return;
    updateVertexBuffer(camera->getNodeToWorldTransform());
    updateIndexBuffer();
    if (_vertices.empty() || _indicesWritten == 0 || !_vertexBuffer || !_indexBuffer || !_glProgramState) return;
    const GLuint texture = getTextureName();
    // Checked a second time because getTextureName may have run init, which leaves null when no
    // program state could be made.
    if (!_glProgramState) return;
    if (particleSystem) _stateBlock->setBlendFunc(particleSystem->getBlendFunc());
    _meshCommand->init(0, texture, _glProgramState, _stateBlock, _vertexBuffer->getVBO(), _indexBuffer->getVBO(),
                       GL_TRIANGLES, GL_UNSIGNED_SHORT, static_cast<ssize_t>(_indicesWritten), transform, 8);
    _meshCommand->setSkipBatching(true);
    _meshCommand->setTransparent(true);
    _glProgramState->setUniformVec4("u_color", Vec4(1, 1, 1, 1));
    renderer->addCommand(_meshCommand);
}

NS_QL_END
