/*
 * Holds the size, sync flag and tile cache reference of a node's cylinder obstacle. The setters
 * change only the stored values, which reach the tile cache when preUpdate runs with
 * NODE_TO_OBSTACLE set.
 */
#pragma once
// quillon::NavMeshObstacle: a component that ties its node to one cylinder obstacle of the
// navigation mesh's tile cache, moved when the node moves.
#include <DetourTileCache.h>

#include "quillon/2d/QLComponent.h"

NS_QL_BEGIN

class NavMeshObstacle : public Component {
    friend class NavMesh;

public:
    enum NavMeshObstacleSyncFlag { NONE = 0, NODE_TO_OBSTACLE = 1, OBSTACLE_TO_NODE = 2, NODE_AND_NODE = 3 };

    static NavMeshObstacle* create(float radius, float height);
    ~NavMeshObstacle() override;

    // If only OBSTACLE_TO_NODE is set, the next successful syncToNode overwrites this with the
    // cylinder's radius; the height behaves alike.
    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }
    void setHeight(float height) { _height = height; }
    float getHeight() const { return _height; }
    void setSyncFlag(unsigned int flag) { _syncFlag = flag; }
    unsigned int getSyncFlag() const { return _syncFlag; }
    dtObstacleRef getObstacleId() const { return _obstacleId; }

    void preUpdate(float delta);
    void postUpdate(float delta);
    void syncToObstacle();
    void syncToNode();

protected:
    friend struct CreateAccess;
    NavMeshObstacle() = default;

    float _radius = 0;
    float _height = 0;
    // By default the node leads and nothing is copied back to it.
    unsigned int _syncFlag = NODE_TO_OBSTACLE;
    // Changes whenever the obstacle is replaced, so a copy from getObstacleId can go stale.
    dtObstacleRef _obstacleId = 0;
    dtTileCache* _tileCache = nullptr;
};

NS_QL_END
