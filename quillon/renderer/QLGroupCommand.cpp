#include "quillon/renderer/QLGroupCommand.h"

#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

GroupCommandManager::GroupCommandManager(Renderer* renderer) : _renderer(renderer) {}
GroupCommandManager::~GroupCommandManager() {}

int GroupCommandManager::getGroupID() {
    if (_unusedIDs.empty()) return _renderer->createRenderQueue();
    const int id = _unusedIDs.back();
    _unusedIDs.pop_back();
    return id;
}

void GroupCommandManager::releaseGroupID(int groupID) { _unusedIDs.push_back(groupID); }

namespace {
Renderer* rendererOr(Renderer* renderer) {
    if (renderer) return renderer;
    Director* director = Director::getInstanceIfExists();
    return director ? director->getRenderer() : nullptr;
}
}  // namespace

GroupCommand::GroupCommand(Renderer* renderer) : _renderer(rendererOr(renderer)), _renderQueueID(0) {
    _type = Type::GROUP_COMMAND;
    QLASSERT(_renderer, "GroupCommand needs a renderer");
    if (_renderer) _renderQueueID = _renderer->getGroupCommandManager()->getGroupID();
}

GroupCommand::~GroupCommand() {
    if (_renderer) _renderer->getGroupCommandManager()->releaseGroupID(_renderQueueID);
}

void GroupCommand::init(float globalOrder) {
    _globalOrder = globalOrder;
    if (!_renderer) return;
    auto* manager = _renderer->getGroupCommandManager();
    manager->releaseGroupID(_renderQueueID);
    _renderQueueID = manager->getGroupID();
}

NS_QL_END
