#include "quillon/renderer/QLRenderCommand.h"

NS_QL_BEGIN

RenderCommand::RenderCommand() {}
RenderCommand::~RenderCommand() {}

void RenderCommand::init(float globalZOrder, const Mat4& /*modelViewTransform*/, uint32_t flags) {
    _globalOrder = globalZOrder;
    if (flags & VISIT_RENDER_3D) {
        // The view depth comes from the camera being visited; cameras are the scene graph's,
        // and with none visiting the depth keeps its previous value.
        _is3D = true;
    } else {
        _is3D = false;
        _depth = 0;
    }
}

NS_QL_END
