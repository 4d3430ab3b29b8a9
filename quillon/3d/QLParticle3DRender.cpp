#include "quillon/3d/QLParticle3DRender.h"

NS_QL_BEGIN

Particle3DRender::Particle3DRender() {
    _stateBlock = RenderState::StateBlock::create();
    QL_SAFE_RETAIN(_stateBlock);
    if (_stateBlock) {
        _stateBlock->setCullFace(false);
        _stateBlock->setCullFaceSide(GL_BACK);
        _stateBlock->setDepthTest(false);
        _stateBlock->setDepthWrite(false);
        _stateBlock->setBlend(true);
    }
}

Particle3DRender::~Particle3DRender() { QL_SAFE_RELEASE(_stateBlock); }

void Particle3DRender::setDepthTest(bool isDepthTest) {
    _depthTest = isDepthTest;
    if (_stateBlock) _stateBlock->setDepthTest(isDepthTest);
}

void Particle3DRender::setDepthWrite(bool isDepthWrite) {
    _depthWrite = isDepthWrite;
    if (_stateBlock) _stateBlock->setDepthWrite(isDepthWrite);
}

void Particle3DRender::setBlendFunc(const BlendFunc& blendFunc) {
    if (_stateBlock) _stateBlock->setBlendFunc(blendFunc);
}

void Particle3DRender::copyAttributesTo(Particle3DRender* render) {
    if (!render || render == this) return;
    QL_SAFE_RETAIN(_stateBlock);
    QL_SAFE_RELEASE(render->_stateBlock);
    render->_stateBlock = _stateBlock;
    render->_isVisible = _isVisible;
    render->_rendererScale = _rendererScale;
    render->_depthTest = _depthTest;
    render->_depthWrite = _depthWrite;
}

NS_QL_END
