#include "quillon/renderer/QLRenderCommand.h"

#include "quillon/2d/QLCamera.h"

NS_QL_BEGIN

RenderCommand::RenderCommand() {}
RenderCommand::~RenderCommand() {}

void RenderCommand::init3D(const Mat4& modelViewTransform) {
    // With no camera being visited the depth keeps its previous value.
    if (const Camera* camera = Camera::getVisitingCamera()) _depth = camera->getDepthInView(modelViewTransform);
    _is3D = true;
}

NS_QL_END
