#pragma once
// quillon::PUBillboardChain: a set of chains, each a ring of elements drawn as a camera-facing
// strip of quads, all in one mesh command. Owned by whoever creates it (not reference counted).
#include <cstdint>
#include <string>
#include <vector>

#include "quillon/math/QLMat4.h"
#include "quillon/math/QLQuaternion.h"
#include "quillon/math/QLVec2.h"
#include "quillon/math/QLVec3.h"
#include "quillon/math/QLVec4.h"
#include "quillon/renderer/QLRenderState.h"

NS_QL_BEGIN

class GLProgramState;
class IndexBuffer;
class MeshCommand;
class ParticleSystem3D;
class Renderer;
class Texture2D;
class VertexBuffer;

class PUBillboardChain {
public:
    class Element {
    public:
        Element() = default;
        Element(const Vec3& position, float width, float texCoord, const Vec4& colour, const Quaternion& orientation)
            : position(position), width(width), texCoord(texCoord), colour(colour), orientation(orientation) {}

        Vec3 position;
        float width = 0;
        float texCoord = 0;
        Vec4 colour;
        Quaternion orientation;
    };
    using ElementList = std::vector<Element>;

    enum TexCoordDirection { DIRECTION_U = 0, DIRECTION_V = 1 };

    // Vertex numbers are 16-bit: at most this many element slots are drawn.
    static constexpr size_t kMaxDrawnSlots = 32768;
    static const size_t SEGMENT_EMPTY;
    // The elements a render's chain set holds in all, whatever its script asks: every chain is
    // laid out up front for the whole particle quota, so a quota of 50,000 with a thousand
    // elements a chain would take gigabytes.
    static constexpr size_t kMaxElementsInAll = 1000000;
    // Elements a chain for `chains` chains within kMaxElementsInAll (at least 1): the request
    // when it fits, else what fits; the second logs that with the request (`who` names the render).
    static size_t elementsPerChainFitting(size_t requested, size_t chains);
    static size_t elementsPerChainWithin(size_t requested, size_t chains, const char* who);
    // What one chain of `elements` keeps before it is drawn (its ring and its segment), in bytes;
    // drawing adds two vertices and six indices an element, for the elements of every chain.
    static size_t bytesPerChain(size_t elements) { return elements * sizeof(Element) + sizeof(ChainSegment); }

    PUBillboardChain(const std::string& name, const std::string& texFile = "", size_t maxElements = 20,
                     size_t numberOfChains = 1, bool useTextureCoords = true, bool useColours = true,
                     bool dynamic = true);
    virtual ~PUBillboardChain();
    PUBillboardChain(const PUBillboardChain&) = delete;
    PUBillboardChain& operator=(const PUBillboardChain&) = delete;

    virtual void setMaxChainElements(size_t maxElements);
    virtual size_t getMaxChainElements() const { return _maxElementsPerChain; }
    virtual void setNumberOfChains(size_t numChains);
    virtual size_t getNumberOfChains() const { return _chainCount; }
    virtual void setUseTextureCoords(bool use);
    virtual bool getUseTextureCoords() const { return _useTexCoords; }
    virtual void setTextureCoordDirection(TexCoordDirection dir);
    virtual TexCoordDirection getTextureCoordDirection() const { return _texCoordDir; }
    virtual void setOtherTextureCoordRange(float start, float end);
    virtual const float* getOtherTextureCoordRange() const { return _otherTexCoordRange; }
    virtual void setUseVertexColours(bool use);
    virtual bool getUseVertexColours() const { return _useVertexColour; }
    virtual void setDynamic(bool dyn);
    virtual bool getDynamic() const { return _dynamic; }

    virtual void addChainElement(size_t chainIndex, const Element& billboardChainElement);
    virtual void removeChainElement(size_t chainIndex);
    virtual void updateChainElement(size_t chainIndex, size_t elementIndex, const Element& billboardChainElement);
    virtual const Element& getChainElement(size_t chainIndex, size_t elementIndex) const;
    virtual size_t getNumChainElements(size_t chainIndex) const;
    virtual void clearChain(size_t chainIndex);
    virtual void clearAllChains();

    virtual void setupChainContainers();
    virtual void setupVertexDeclaration() {}
    virtual void setupBuffers();
    virtual void updateVertexBuffer(const Mat4& cameraWorld);
    virtual void updateIndexBuffer();

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem);
    unsigned int getTextureName();
    void setDepthTest(bool isDepthTest);
    void setDepthWrite(bool isDepthWrite);

    // The GPU vertex: 36 bytes, position, texture coordinate, colour.
    struct VertexInfo {
        Vec3 position;
        Vec2 uv = Vec2(0, 0);
        Vec4 color = Vec4(1, 1, 1, 1);
    };
    // What the last updates wrote: the vertices, and the index entries of the quads drawn.
    const std::vector<VertexInfo>& getVertices() const { return _vertices; }
    const std::vector<uint16_t>& getIndices() const { return _indices; }
    size_t getIndexCountWritten() const { return _indicesWritten; }

protected:
    struct ChainSegment {
        size_t start = 0;
        size_t head = SEGMENT_EMPTY;
        size_t tail = SEGMENT_EMPTY;
    };

    bool chainIndexInRange(size_t chainIndex) const;
    void init(const std::string& texFile);

    size_t _maxElementsPerChain;
    size_t _chainCount;
    bool _useTexCoords;
    bool _useVertexColour;
    bool _dynamic;
    bool _buffersNeedRecreating = true;
    bool _indexContentDirty = true;
    bool _vertexContentDirty = true;
    TexCoordDirection _texCoordDir = DIRECTION_U;
    float _otherTexCoordRange[2] = {0, 1};
    ElementList _chainElementList;
    std::vector<ChainSegment> _chainSegmentList;

    MeshCommand* _meshCommand = nullptr;
    RenderState::StateBlock* _stateBlock = nullptr;
    Texture2D* _texture = nullptr;  // retained, so a texture the cache drops stays valid here
    GLProgramState* _glProgramState = nullptr;
    IndexBuffer* _indexBuffer = nullptr;
    VertexBuffer* _vertexBuffer = nullptr;
    std::vector<VertexInfo> _vertices;
    std::vector<uint16_t> _indices;
    size_t _indicesWritten = 0;
    std::string _texFile;
};

NS_QL_END
