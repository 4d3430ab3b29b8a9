/*
 * Applies blending, culling and depth settings to GL and skips calls that its record shows to be
 * redundant. A block's bit is set when its value differs from the fixed defaults, and the shared
 * default block records both the values in effect and which of them currently stray from those
 * defaults. A bind runs in two steps: restore puts back strayed values that the new state leaves
 * unset, then bindNoRestore sends the ones that differ from the record. initialize has to run
 * before either step, since neither changes GL state while the default block is null.
 */
#include "quillon/renderer/QLRenderState.h"

#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

namespace {

void renderStateSetBit(uint64_t& bits, uint64_t bit, bool on) {
    if (on) {
        bits |= bit;
    } else {
        bits &= ~bit;
    }
}

}  // namespace

RenderState::StateBlock* RenderState::StateBlock::_defaultState = nullptr;

void RenderState::initialize() {
    // A repeated call keeps the existing block and its record of the device. The extra reference
    // is needed because create returns an autoreleased block.
    if (!StateBlock::_defaultState) {
        StateBlock::_defaultState = StateBlock::create();
        QL_SAFE_RETAIN(StateBlock::_defaultState);
    }
}

void RenderState::finalize() { QL_SAFE_RELEASE_NULL(StateBlock::_defaultState); }

RenderState::RenderState() {
    _state = StateBlock::create();
    QL_SAFE_RETAIN(_state);
}

RenderState::~RenderState() {
    QL_SAFE_RELEASE(_texture);
    QL_SAFE_RELEASE(_state);
}

void RenderState::setStateBlock(StateBlock* state) {
    // Retained before the old block is released, so passing the block already held cannot destroy
    // it in between.
    QL_SAFE_RETAIN(state);
    QL_SAFE_RELEASE(_state);
    _state = state;
}

void RenderState::setTexture(Texture2D* texture) {
    // The same texture returns early; without that, the release below could drop its last
    // reference before the retain.
    if (_texture == texture) return;
    QL_SAFE_RELEASE(_texture);
    _texture = texture;
    QL_SAFE_RETAIN(_texture);
}

void RenderState::bind(Pass* pass) {
    QLASSERT(pass, "pass must be non null");
    if (_texture) GL::bindTexture2D(_texture->getName());

    // Collects the bits set along the parent chain. With a blending bit here and a culling bit in
    // the parent, restore leaves both alone, so neither is reset just to be set again by the loop
    // below.
    uint64_t stateOverrideBits = 0;
    for (RenderState* rs = this; rs; rs = rs->_parent) {
        if (rs->_state) stateOverrideBits |= rs->_state->_bits;
    }
    StateBlock::restore(stateOverrideBits);

    // Top-most first, so the closest setting wins.
    RenderState* rs = nullptr;
    while ((rs = getTopmost(rs))) {
        if (rs->_state) rs->_state->bindNoRestore();
    }
}

// bind passes the previous result back in to walk downwards. For a chain of this, P and G the
// calls return G for null, then P, then this, and null once below is this object.
RenderState* RenderState::getTopmost(RenderState* below) {
    RenderState* rs = this;
    if (rs == below) return nullptr;
    while (rs) {
        if (rs->_parent == below || rs->_parent == nullptr) return rs;
        rs = rs->_parent;
    }
    return nullptr;
}

void RenderState::cloneInto(RenderState* renderState) const {
    QLASSERT(renderState, "must be non null");
    if (!renderState) return;
    // The values go into the target's own block, so later changes to one do not reach the other.
    // The parent is copied as a bare pointer with no reference taken.
    if (_state) _state->cloneInto(renderState->getStateBlock());
    renderState->setTexture(_texture);
    renderState->_parent = _parent;
}

RenderState::StateBlock* RenderState::StateBlock::create() {
    return createAutoreleased<StateBlock>([](StateBlock*) { return true; });
}

void RenderState::StateBlock::bind() {
    restore(_bits);
    bindNoRestore();
}

void RenderState::StateBlock::bindNoRestore() {
    StateBlock* def = _defaultState;
    QLASSERT(def, "Default state not created");
    if (!def) return;

    // A value is sent only when this block sets it and the record differs; the record is updated
    // along with it so that the next comparison holds.
    if ((_bits & RS_BLEND) && _blendEnabled != def->_blendEnabled) {
        if (_blendEnabled) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        def->_blendEnabled = _blendEnabled;
    }
    if ((_bits & RS_BLEND_FUNC) && (_blendSrc != def->_blendSrc || _blendDst != def->_blendDst)) {
        GL::blendFunc(_blendSrc, _blendDst);
        def->_blendSrc = _blendSrc;
        def->_blendDst = _blendDst;
    }
    if ((_bits & RS_CULL_FACE) && _cullFaceEnabled != def->_cullFaceEnabled) {
        if (_cullFaceEnabled) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        def->_cullFaceEnabled = _cullFaceEnabled;
    }
    if ((_bits & RS_CULL_FACE_SIDE) && _cullFaceSide != def->_cullFaceSide) {
        glCullFace(_cullFaceSide);
        def->_cullFaceSide = _cullFaceSide;
    }
    if ((_bits & RS_DEPTH_TEST) && _depthTestEnabled != def->_depthTestEnabled) {
        if (_depthTestEnabled) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        def->_depthTestEnabled = _depthTestEnabled;
    }
    if ((_bits & RS_DEPTH_WRITE) && _depthWriteEnabled != def->_depthWriteEnabled) {
        glDepthMask(_depthWriteEnabled ? GL_TRUE : GL_FALSE);
        def->_depthWriteEnabled = _depthWriteEnabled;
    }
    if ((_bits & RS_DEPTH_FUNC) && _depthFunction != def->_depthFunction) {
        glDepthFunc(_depthFunction);
        def->_depthFunction = _depthFunction;
    }
    // Marks these values as strayed, which lets a later restore find and undo them.
    def->_bits |= _bits;
}

void RenderState::StateBlock::restore(uint64_t overrideBits) {
    StateBlock* def = _defaultState;
    QLASSERT(def, "Default state not created");
    if (!def) return;
    // Nothing to undo when each strayed value is about to be overridden: with 0b0011 recorded and
    // 0b0111 overriding, the masked result is still 0b0011.
    if ((def->_bits & overrideBits) == def->_bits) return;

    // Undoes a value only if it strayed and the coming state leaves it unset. The bit is cleared
    // along with the value, so a second restore has nothing left to do.
    if (!(overrideBits & RS_BLEND) && (def->_bits & RS_BLEND)) {
        glEnable(GL_BLEND);
        def->_bits &= ~RS_BLEND;
        def->_blendEnabled = true;
    }
    if (!(overrideBits & RS_BLEND_FUNC) && (def->_bits & RS_BLEND_FUNC)) {
        def->_bits &= ~RS_BLEND_FUNC;
        def->_blendSrc = GL_ONE;
        def->_blendDst = GL_ZERO;
        // Through the cache: when it held another pair this switches blending off again.
        GL::blendFunc(GL_ONE, GL_ZERO);
    }
    if (!(overrideBits & RS_CULL_FACE) && (def->_bits & RS_CULL_FACE)) {
        glDisable(GL_CULL_FACE);
        def->_bits &= ~RS_CULL_FACE;
        def->_cullFaceEnabled = false;
    }
    if (!(overrideBits & RS_CULL_FACE_SIDE) && (def->_bits & RS_CULL_FACE_SIDE)) {
        glCullFace(GL_BACK);
        def->_bits &= ~RS_CULL_FACE_SIDE;
        def->_cullFaceSide = GL_BACK;
    }
    if (!(overrideBits & RS_DEPTH_TEST) && (def->_bits & RS_DEPTH_TEST)) {
        glEnable(GL_DEPTH_TEST);
        def->_bits &= ~RS_DEPTH_TEST;
        def->_depthTestEnabled = true;
    }
    if (!(overrideBits & RS_DEPTH_WRITE) && (def->_bits & RS_DEPTH_WRITE)) {
        glDepthMask(GL_FALSE);
        def->_bits &= ~RS_DEPTH_WRITE;
        def->_depthWriteEnabled = false;
    }
    if (!(overrideBits & RS_DEPTH_FUNC) && (def->_bits & RS_DEPTH_FUNC)) {
        glDepthFunc(GL_LESS);
        def->_bits &= ~RS_DEPTH_FUNC;
        def->_depthFunction = GL_LESS;
    }
}

void RenderState::StateBlock::enableDepthWrite() {
    StateBlock* def = _defaultState;
    if (!def) return;
    if (!def->_depthWriteEnabled) {
        glDepthMask(GL_TRUE);
        def->_depthWriteEnabled = true;
    }
}

void RenderState::StateBlock::cloneInto(StateBlock* state) const {
    QLASSERT(state, "must be non null");
    if (!state) return;
    state->_cullFaceEnabled = _cullFaceEnabled;
    state->_depthTestEnabled = _depthTestEnabled;
    state->_depthWriteEnabled = _depthWriteEnabled;
    state->_depthFunction = _depthFunction;
    state->_blendEnabled = _blendEnabled;
    state->_blendSrc = _blendSrc;
    state->_blendDst = _blendDst;
    state->_cullFaceSide = _cullFaceSide;
    state->_bits = _bits;
}

void RenderState::StateBlock::setBlend(bool enabled) {
    _blendEnabled = enabled;
    // Blending is on by default, so the bit marks it being off. setDepthTest inverts the same way,
    // while culling and depth writes default to off and use the value as it is.
    renderStateSetBit(_bits, RS_BLEND, !enabled);
}

void RenderState::StateBlock::updateBlendBit() {
    // The pair shares one bit: GL_SRC_ALPHA with GL_ZERO sets it, and going back to GL_ONE with
    // GL_ZERO clears it, after which bindNoRestore no longer sends the pair.
    renderStateSetBit(_bits, RS_BLEND_FUNC, !(_blendSrc == GL_ONE && _blendDst == GL_ZERO));
}

void RenderState::StateBlock::setBlendSrc(GLenum blend) {
    _blendSrc = blend;
    updateBlendBit();
}

void RenderState::StateBlock::setBlendDst(GLenum blend) {
    _blendDst = blend;
    updateBlendBit();
}

void RenderState::StateBlock::setBlendFunc(const BlendFunc& blendFunc) {
    setBlendSrc(blendFunc.src);
    setBlendDst(blendFunc.dst);
}

void RenderState::StateBlock::setCullFace(bool enabled) {
    _cullFaceEnabled = enabled;
    renderStateSetBit(_bits, RS_CULL_FACE, enabled);
}

void RenderState::StateBlock::setCullFaceSide(GLenum side) {
    _cullFaceSide = side;
    renderStateSetBit(_bits, RS_CULL_FACE_SIDE, side != GL_BACK);
}

void RenderState::StateBlock::setDepthTest(bool enabled) {
    _depthTestEnabled = enabled;
    renderStateSetBit(_bits, RS_DEPTH_TEST, !enabled);
}

void RenderState::StateBlock::setDepthWrite(bool enabled) {
    _depthWriteEnabled = enabled;
    renderStateSetBit(_bits, RS_DEPTH_WRITE, enabled);
}

void RenderState::StateBlock::setDepthFunction(GLenum func) {
    _depthFunction = func;
    renderStateSetBit(_bits, RS_DEPTH_FUNC, func != GL_LESS);
}

NS_QL_END
