#include "quillon/renderer/QLRenderCommand.h"

#include "quillon/2d/QLCamera.h"

NS_QL_BEGIN

RenderCommand::RenderCommand() {}
RenderCommand::~RenderCommand() {}

void RenderCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags) {
    _globalOrder = globalZOrder;
    if (flags & VISIT_RENDER_3D) {
        // With no camera being visited the depth keeps its previous value.
        if (const Camera* camera = Camera::getVisitingCamera()) _depth = camera->getDepthInView(modelViewTransform);
        _is3D = true;
    } else {
        _is3D = false;
        _depth = 0;
    }
}

NS_QL_END
