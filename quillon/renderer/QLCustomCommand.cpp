/*
 * Carries a function to run at its place in the render order; execute with no function set does
 * nothing.
 */
#include "quillon/renderer/QLCustomCommand.h"

NS_QL_BEGIN

CustomCommand::CustomCommand() { _type = Type::CUSTOM_COMMAND; }
CustomCommand::~CustomCommand() {}

void CustomCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags) {
    RenderCommand::init(globalZOrder, modelViewTransform, flags);
}

void CustomCommand::init(float globalZOrder) { _globalOrder = globalZOrder; }

void CustomCommand::execute() {
    if (_func) _func();
}

NS_QL_END
