#include "quillon/renderer/QLGroupCommand.h"

#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

GroupCommandManager::GroupCommandManager(Renderer* renderer) : _renderer(renderer) {}
GroupCommandManager::~GroupCommandManager() {}

int GroupCommandManager::getGroupID() {
    if (!_renderer) return 0;
    if (_unusedIDs.empty()) return _renderer->createRenderQueue();
    const int id = _unusedIDs.back();
    _unusedIDs.pop_back();
    return id;
}

void GroupCommandManager::releaseGroupID(int groupID) {
    if (_renderer) _unusedIDs.push_back(groupID);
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
        _renderQueueID = _manager->getGroupID();
    }
}

GroupCommand::~GroupCommand() {
    if (!_manager) return;
    _manager->releaseGroupID(_renderQueueID);
    _manager->release();
}

void GroupCommand::init(float globalOrder) {
    _globalOrder = globalOrder;
    if (!_manager) return;
    _manager->releaseGroupID(_renderQueueID);
    _renderQueueID = _manager->getGroupID();
}

NS_QL_END
