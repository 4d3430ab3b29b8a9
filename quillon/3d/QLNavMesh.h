#pragma once
// quillon::NavMesh: a Detour navigation mesh with its query, an optional crowd of agents and an
// optional tile cache of obstacles. Once a frame it copies node poses into the crowd and the
// tile cache, lets Detour step, and copies the results back onto the nodes.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <vector>

#include "quillon/3d/QLNavMeshAgent.h"
#include "quillon/3d/QLNavMeshDebugDraw.h"
#include "quillon/3d/QLNavMeshObstacle.h"
#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Renderer;

class NavMesh : public Ref {
public:
    static const int MAX_OFFMESH_CONNECTIONS = 256;
    struct GeomData {
        float offMeshConVerts[MAX_OFFMESH_CONNECTIONS * 6] = {};
        float offMeshConRads[MAX_OFFMESH_CONNECTIONS] = {};
        unsigned char offMeshConDirs[MAX_OFFMESH_CONNECTIONS] = {};
        int offMeshConCount = 0;
    };

    // Takes ownership of the Detour objects (freed with the mesh); crowd and tile cache may be
    // null. The tile cache's allocator, compressor and mesh process must outlive the mesh.
    static NavMesh* create(dtNavMesh* navMesh, dtNavMeshQuery* query, dtCrowd* crowd = nullptr,
                           dtTileCache* tileCache = nullptr);
    ~NavMesh() override;

    // Joins the agent's crowd at its node's world position (the agent must have an owner).
    void addNavMeshAgent(NavMeshAgent* agent);
    void removeNavMeshAgent(NavMeshAgent* agent);
    void addNavMeshObstacle(NavMeshObstacle* obstacle);
    void removeNavMeshObstacle(NavMeshObstacle* obstacle);
    // Off-mesh connections shown by the debug drawing; false when the record is full.
    bool addOffMeshConnection(const Vec3& start, const Vec3& end, float radius, bool bidirectional);

    void update(float dt);
    void debugDraw(Renderer* renderer);
    void setDebugDrawEnable(bool enable) { _isDebugDrawEnabled = enable; }
    bool isDebugDrawEnabled() const { return _isDebugDrawEnabled; }
    const NavMeshDebugDraw& getDebugDrawer() const { return _debugDrawer; }

    dtNavMesh* getDetourNavMesh() const { return _navMesh; }
    dtNavMeshQuery* getDetourQuery() const { return _navMeshQuery; }
    dtCrowd* getDetourCrowd() const { return _crowd; }
    dtTileCache* getDetourTileCache() const { return _tileCache; }

protected:
    friend struct CreateAccess;
    NavMesh() = default;
    void drawObstacles();
    void drawAgents();
    void drawOffMeshConnections();

    dtNavMesh* _navMesh = nullptr;
    dtNavMeshQuery* _navMeshQuery = nullptr;
    dtCrowd* _crowd = nullptr;
    dtTileCache* _tileCache = nullptr;
    GeomData _geomData;
    std::vector<NavMeshAgent*> _agentList;  // retained
    std::vector<NavMeshObstacle*> _obstacleList;  // retained
    NavMeshDebugDraw _debugDrawer;
    bool _isDebugDrawEnabled = false;
};

NS_QL_END
