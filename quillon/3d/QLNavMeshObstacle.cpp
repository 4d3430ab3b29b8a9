/*
 * Keeps a node and a tile cache cylinder in step. preUpdate compares the node's world position and
 * the stored size with the cylinder and replaces the cylinder when they differ; postUpdate can
 * copy the cylinder back to the node. Both directions need an owner, a tile cache and a valid
 * obstacle reference, and otherwise do nothing.
 */
#include "quillon/3d/QLNavMeshObstacle.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

NavMeshObstacle* NavMeshObstacle::create(float radius, float height) {
    return createAutoreleased<NavMeshObstacle>([&](NavMeshObstacle* obstacle) {
        if (!obstacle->init()) return false;
        obstacle->setName("NavMeshObstacle");
        obstacle->_radius = radius;
        obstacle->_height = height;
        return true;
    });
}

NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::preUpdate(float /*delta*/) {
    if (_syncFlag & NODE_TO_OBSTACLE) syncToObstacle();
}

void NavMeshObstacle::postUpdate(float /*delta*/) {
    if (_syncFlag & OBSTACLE_TO_NODE) syncToNode();
}

void NavMeshObstacle::syncToObstacle() {
    Node* owner = getOwner();
    if (!_tileCache || !owner) return;
    const dtTileCacheObstacle* obstacle = _tileCache->getObstacleByRef(_obstacleId);
    if (!obstacle) return;
    const Mat4 mat = owner->getNodeToWorldTransform();
    // Exact comparison works because the cylinder holds the very floats passed to addObstacle, so
    // a resting node causes no tile rebuilds. Changing the height from 2 to 3 is enough to replace
    // it.
    if (obstacle->cylinder.pos[0] != mat.m[12] || obstacle->cylinder.pos[1] != mat.m[13] || obstacle->cylinder.pos[2] != mat.m[14] ||
        obstacle->cylinder.radius != _radius || obstacle->cylinder.height != _height) {
        _tileCache->removeObstacle(_obstacleId);
        const float position[3] = {mat.m[12], mat.m[13], mat.m[14]};
        // Detour has no call to move an obstacle, so a new one is added and its reference
        // overwrites the old id.
        _tileCache->addObstacle(position, _radius, _height, &_obstacleId);
    }
}

void NavMeshObstacle::syncToNode() {
    Node* owner = getOwner();
    if (!_tileCache || !owner) return;
    const dtTileCacheObstacle* obstacle = _tileCache->getObstacleByRef(_obstacleId);
    if (!obstacle) return;
    Vec3 position(obstacle->cylinder.pos[0], obstacle->cylinder.pos[1], obstacle->cylinder.pos[2]);
    // World to parent space: under an unrotated, unscaled parent at (10, 0, 0), a cylinder at (12,
    // 0, 5) puts the node at (2, 0, 5).
    if (owner->getParent()) owner->getParent()->getWorldToNodeTransform().transformPoint(&position);
    owner->setPosition3D(position);
    _radius = obstacle->cylinder.radius;
    _height = obstacle->cylinder.height;
}

NS_QL_END
