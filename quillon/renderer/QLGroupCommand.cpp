/*
 * Hands out render queue ids to group commands and takes them back for reuse. A command retains
 * the manager when built, and its destructor returns the id before letting the manager go.
 */
#include "quillon/renderer/QLGroupCommand.h"

#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

GroupCommandManager::GroupCommandManager(Renderer* renderer) : _renderer(renderer) {}
GroupCommandManager::~GroupCommandManager() {}

int GroupCommandManager::acquireQueueId() {
    if (!_renderer) return 0;
    // Released ids are used before a new queue is added: after 3 and then 5 come back, the next
    // calls give 5, 3 and then a new queue.
    if (_freeIds.empty()) return _renderer->addRenderQueue();
    const int id = _freeIds.back();
    _freeIds.pop_back();
    return id;
}

void GroupCommandManager::releaseQueueId(int id) {
    if (_renderer) _freeIds.push_back(id);
}

namespace {
Renderer* rendererOr(Renderer* renderer) {
    if (renderer) return renderer;
    Director* director = Director::getInstanceIfExists();
    return director ? director->getRenderer() : nullptr;
}
}  // namespace

GroupCommand::GroupCommand(Renderer* renderer) : _renderQueueID(0) {
    _type = Type::GROUP_COMMAND;
    Renderer* owner = rendererOr(renderer);
    QLASSERT(owner, "GroupCommand needs a renderer");
    if (owner) _manager = owner->getGroupCommandManager();
    if (_manager) {
        _manager->retain();
        _renderQueueID = _manager->acquireQueueId();
    }
}

GroupCommand::~GroupCommand() {
    if (!_manager) return;
    _manager->releaseQueueId(_renderQueueID);
    _manager->release();
}

void GroupCommand::init(float globalOrder) {
    _globalOrder = globalOrder;
    if (!_manager) return;
    // Releasing first puts the id on top of the free list, so the acquire returns the same one;
    // with the renderer detached the id becomes 0 instead.
    _manager->releaseQueueId(_renderQueueID);
    _renderQueueID = _manager->acquireQueueId();
}

NS_QL_END
