/*
 * Keeps the depth, culling and blend setup that particles are drawn with in one StateBlock, which
 * several renderers can come to share through copyAttributesTo.
 */
#include "quillon/3d/QLParticle3DRender.h"

NS_QL_BEGIN

Particle3DRender::Particle3DRender() {
    _baseStateBlock = RenderState::StateBlock::create();
    QL_SAFE_RETAIN(_baseStateBlock);
    if (_baseStateBlock) {
        _baseStateBlock->setCullFace(false);
        _baseStateBlock->setCullFaceSide(GL_BACK);
        _baseStateBlock->setDepthTest(false);
        _baseStateBlock->setDepthWrite(false);
        _baseStateBlock->setBlend(true);
    }
}

Particle3DRender::~Particle3DRender() { QL_SAFE_RELEASE(_baseStateBlock); }

void Particle3DRender::setDepthTest(bool isDepthTest) {
    _depthTest = isDepthTest;
    // After copyAttributesTo the block may belong to several renderers, so this reaches all that
    // share it, while _depthTest changes in this one alone.
    if (_baseStateBlock) _baseStateBlock->setDepthTest(isDepthTest);
}

void Particle3DRender::setDepthWrite(bool isDepthWrite) {
    _depthWrite = isDepthWrite;
    if (_baseStateBlock) _baseStateBlock->setDepthWrite(isDepthWrite);
}

void Particle3DRender::setBlendFunc(const BlendFunc& blendFunc) {
    if (_baseStateBlock) _baseStateBlock->setBlendFunc(blendFunc);
}

void Particle3DRender::copyAttributesTo(Particle3DRender* render) {
    if (!render || render == this) return;
    // The target swaps its own block for a counted reference to this one, so either renderer can
    // be destroyed first.
    QL_SAFE_RETAIN(_baseStateBlock);
    QL_SAFE_RELEASE(render->_baseStateBlock);
    render->_baseStateBlock = _baseStateBlock;
    render->_isVisible = _isVisible;
    render->_rendererScale = _rendererScale;
    render->_depthTest = _depthTest;
    render->_depthWrite = _depthWrite;
}

NS_QL_END
