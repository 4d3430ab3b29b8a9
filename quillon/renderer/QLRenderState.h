#pragma once
// quillon::RenderState and its StateBlock: the fixed-function GL state of a draw (blending,
// blend function, culling, depth test, depth writes, depth function) kept as differences from
// a default, applied with as few GL calls as possible. The process-wide default block mirrors
// what is set on the device. Engine thread only.
#include <GLES2/gl2.h>

#include <cstdint>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLTypes.h"

NS_QL_BEGIN

class Texture2D;
class Pass;

class RenderState : public Ref {
public:
    class StateBlock : public Ref {
    public:
        enum : uint64_t {
            RS_BLEND = 1 << 0,
            RS_BLEND_FUNC = 1 << 1,
            RS_CULL_FACE = 1 << 2,
            RS_DEPTH_TEST = 1 << 3,
            RS_DEPTH_WRITE = 1 << 4,
            RS_DEPTH_FUNC = 1 << 5,
            RS_CULL_FACE_SIDE = 1 << 6,
            RS_ALL_ONES = 0xFFFFFFFF,
        };

        static StateBlock* create();
        // The block that mirrors the device; null outside initialize() .. finalize().
        static StateBlock* _defaultState;

        void bind();
        void bindNoRestore();
        static void restore(uint64_t overrideBits);

        void setBlend(bool enabled);
        void setBlendSrc(GLenum blend);
        void setBlendDst(GLenum blend);
        void setBlendFunc(const BlendFunc& blendFunc);
        void setCullFace(bool enabled);
        void setCullFaceSide(GLenum side);
        void setDepthTest(bool enabled);
        void setDepthWrite(bool enabled);
        void setDepthFunction(GLenum func);

        bool isBlend() const { return _blendEnabled; }
        GLenum getBlendSrc() const { return _blendSrc; }
        GLenum getBlendDst() const { return _blendDst; }
        bool isCullFace() const { return _cullFaceEnabled; }
        GLenum getCullFaceSide() const { return _cullFaceSide; }
        bool isDepthTest() const { return _depthTestEnabled; }
        bool isDepthWrite() const { return _depthWriteEnabled; }
        GLenum getDepthFunction() const { return _depthFunction; }
        uint64_t getBits() const { return _bits; }

        void cloneInto(StateBlock* renderState) const;

        bool _cullFaceEnabled = false;
        bool _depthTestEnabled = true;
        bool _depthWriteEnabled = false;
        GLenum _depthFunction = GL_LESS;
        bool _blendEnabled = true;
        GLenum _blendSrc = GL_ONE;
        GLenum _blendDst = GL_ZERO;
        GLenum _cullFaceSide = GL_BACK;
        uint64_t _bits = 0;

    protected:
        friend struct CreateAccess;
        StateBlock() = default;
        static void enableDepthWrite();
        void updateBlendBit();
    };

    // The director creates the default block at init and restart, and releases it on reset.
    static void initialize();
    static void finalize();

    ~RenderState() override;

    StateBlock* getStateBlock() const { return _state; }
    void setStateBlock(StateBlock* state);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setParent(RenderState* parent) { _parent = parent; }
    RenderState* getParent() const { return _parent; }

    // Binds the texture on unit 0, restores what the chain does not set, then binds the chain's
    // blocks from the top-most ancestor down to this one.
    void bind(Pass* pass);

protected:
    RenderState();
    void cloneInto(RenderState* state) const;
    RenderState* getTopmost(RenderState* below);

    StateBlock* _state = nullptr;
    Texture2D* _texture = nullptr;
    RenderState* _parent = nullptr;
};

NS_QL_END
