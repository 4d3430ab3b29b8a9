#pragma once
// quillon::CustomCommand: calls a stored function when the renderer reaches it.
#include <functional>

#include "quillon/renderer/QLRenderCommand.h"

NS_QL_BEGIN

class CustomCommand : public RenderCommand {
public:
    CustomCommand();
    ~CustomCommand() override;

    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);
    // Sets the global order only.
    void init(float globalZOrder);
    void execute();

    // Assigned by the owning node; empty draws nothing.
    std::function<void()> _func;
};

NS_QL_END
