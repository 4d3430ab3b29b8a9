#pragma once
// quillon::GroupCommand: draws a whole render queue in its place; the queue ids come from the
// renderer's GroupCommandManager, which reuses the ids of destroyed groups (last in, first out).
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/renderer/QLRenderCommand.h"

NS_QL_BEGIN

class Renderer;

class GroupCommandManager : public Ref {
public:
    explicit GroupCommandManager(Renderer* renderer);
    ~GroupCommandManager() override;
    int acquireQueueId();
    void releaseQueueId(int id);
    // Called by the renderer as it goes: commands that outlive it then give their ids to nobody.
    void detachRenderer() { _renderer = nullptr; }

protected:
    Renderer* _renderer;
    std::vector<int> _freeIds;
};

class GroupCommand : public RenderCommand {
public:
    // Takes its queue id from the renderer (the Director's unless one is given).
    explicit GroupCommand(Renderer* renderer = nullptr);
    ~GroupCommand() override;
    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;

    void init(float globalOrder);
    int getRenderQueueID() const { return _renderQueueID; }

protected:
    // The manager is retained, not the renderer: a node holding this command may be freed after
    // the Director and its renderer are gone.
    GroupCommandManager* _manager = nullptr;
    int _renderQueueID;
};

NS_QL_END
