/*
 * Wraps a Detour navigation mesh together with its query and, when present, a crowd that moves
 * agents and a tile cache that carves obstacles. Agents and obstacles take their start position
 * from their owner node, are retained while listed, and borrow the Detour pointers until they are
 * removed or this object dies. Each update hands control to them before and after the Detour step.
 * Debug drawing reads the same lists and the Detour state, and records shapes that are submitted
 * together at the end.
 */
#include "quillon/3d/QLNavMesh.h"

#include <DetourDebugDraw.h>

#include <algorithm>
#include <cstring>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

NavMesh* NavMesh::create(dtNavMesh* navMesh, dtNavMeshQuery* query, dtCrowd* crowd, dtTileCache* tileCache) {
    // The mesh and the query are required; the crowd and the tile cache may be null, and then
    // adding agents or obstacles does nothing. On success the new object owns all four and frees
    // them in its destructor.
    if (!navMesh || !query) return nullptr;
    return createAutoreleased<NavMesh>([&](NavMesh* mesh) {
        mesh->_navMesh = navMesh;
        mesh->_navMeshQuery = query;
        mesh->_crowd = crowd;
        mesh->_tileCache = tileCache;
        return true;
    });
}

NavMesh::~NavMesh() {
    // Agents and obstacles may be retained elsewhere and outlive this object, so their borrowed
    // pointers are cleared before the Detour objects are freed.
    for (NavMeshAgent* agent : _agentList) {
        agent->_crowd = nullptr;
        agent->_navMeshQuery = nullptr;
        agent->release();
    }
    for (NavMeshObstacle* obstacle : _obstacleList) {
        obstacle->_tileCache = nullptr;
        obstacle->release();
    }
    dtFreeTileCache(_tileCache);
    dtFreeCrowd(_crowd);
    dtFreeNavMeshQuery(_navMeshQuery);
    dtFreeNavMesh(_navMesh);
}

void NavMesh::addNavMeshAgent(NavMeshAgent* agent) {
    if (!agent || !_crowd || !agent->getOwner()) return;
    if (std::find(_agentList.begin(), _agentList.end(), agent) != _agentList.end()) return;
    // The matrix is column-major, so elements 12 to 14 hold the owner's world translation.
    const Mat4 mat = agent->getOwner()->getNodeToWorldTransform();
    const float position[3] = {mat.m[12], mat.m[13], mat.m[14]};
    dtCrowdAgentParams params;
    // Zeroing first gives the fields not copied below, such as the user data pointer, a defined
    // value.
    std::memset(&params, 0, sizeof(params));
    const NavMeshAgentParam& p = agent->getNavMeshAgentParam();
    params.radius = p.radius;
    params.height = p.height;
    params.maxAcceleration = p.maxAcceleration;
    params.maxSpeed = p.maxSpeed;
    params.collisionQueryRange = p.collisionQueryRange;
    params.pathOptimizationRange = p.pathOptimizationRange;
    params.separationWeight = p.separationWeight;
    params.updateFlags = p.updateFlags;
    params.obstacleAvoidanceType = p.obstacleAvoidanceType;
    params.queryFilterType = p.queryFilterType;
    agent->_agentId = _crowd->addAgent(position, &params);
    // Detour returns -1 when the crowd has no free slot. The agent is then neither retained nor
    // listed, so it can be added again later.
    if (agent->_agentId < 0) return;
    agent->_crowd = _crowd;
    agent->_navMeshQuery = _navMeshQuery;
    // The crowd has just been given the current parameters, so none are pending.
    agent->_needUpdateAgent = false;
    agent->retain();
    _agentList.push_back(agent);
}

void NavMesh::removeNavMeshAgent(NavMeshAgent* agent) {
    auto it = std::find(_agentList.begin(), _agentList.end(), agent);
    if (it == _agentList.end()) return;
    if (_crowd && agent->_agentId >= 0) _crowd->removeAgent(agent->_agentId);
    agent->_crowd = nullptr;
    agent->_navMeshQuery = nullptr;
    agent->_agentId = -1;
    _agentList.erase(it);
    // Released last, because this may be the final reference and the agent is still written to
    // above.
    agent->release();
}

void NavMesh::addNavMeshObstacle(NavMeshObstacle* obstacle) {
    if (!obstacle || !_tileCache || !obstacle->getOwner()) return;
    if (std::find(_obstacleList.begin(), _obstacleList.end(), obstacle) != _obstacleList.end()) return;
    const Mat4 mat = obstacle->getOwner()->getNodeToWorldTransform();
    const float position[3] = {mat.m[12], mat.m[13], mat.m[14]};
    // A successful call only queues the obstacle; the tiles it touches are rebuilt during later
    // tile cache updates. On failure nothing is retained or listed.
    if (dtStatusFailed(_tileCache->addObstacle(position, obstacle->getRadius(), obstacle->getHeight(),
                                               &obstacle->_obstacleId))) {
        return;
    }
    obstacle->_tileCache = _tileCache;
    obstacle->retain();
    _obstacleList.push_back(obstacle);
}

void NavMesh::removeNavMeshObstacle(NavMeshObstacle* obstacle) {
    auto it = std::find(_obstacleList.begin(), _obstacleList.end(), obstacle);
    if (it == _obstacleList.end()) return;
    // Removal is queued as well, so the carved area stays in the navigation mesh until later
    // updates have rebuilt its tiles.
    if (_tileCache) _tileCache->removeObstacle(obstacle->_obstacleId);
    obstacle->_tileCache = nullptr;
    _obstacleList.erase(it);
    obstacle->release();
}

bool NavMesh::addOffMeshConnection(const Vec3& start, const Vec3& end, float radius, bool bidirectional) {
    if (_geomData.offMeshConCount >= MAX_OFFMESH_CONNECTIONS) return false;
    // Each connection takes six floats, start then end, so connection 2 begins at float 12. Radius
    // and direction use the plain connection index, and the count goes up only after all three
    // arrays are filled.
    float* v = &_geomData.offMeshConVerts[_geomData.offMeshConCount * 6];
    v[0] = start.x, v[1] = start.y, v[2] = start.z, v[3] = end.x, v[4] = end.y, v[5] = end.z;
    _geomData.offMeshConRads[_geomData.offMeshConCount] = radius;
    _geomData.offMeshConDirs[_geomData.offMeshConCount] = bidirectional ? 1 : 0;
    ++_geomData.offMeshConCount;
    return true;
}

// The crowd steps before the tile cache, so mesh changes made by obstacles in this call reach the
// crowd in the next one. The callbacks must not remove the agent or obstacle being visited, as
// that would invalidate the loop's iterator.
void NavMesh::update(float dt) {
    for (NavMeshAgent* agent : _agentList) agent->preUpdate(dt);
    for (NavMeshObstacle* obstacle : _obstacleList) obstacle->preUpdate(dt);
    if (_crowd) _crowd->update(dt, nullptr);
    if (_tileCache) _tileCache->update(dt, _navMesh);
    for (NavMeshAgent* agent : _agentList) agent->postUpdate(dt);
    for (NavMeshObstacle* obstacle : _obstacleList) obstacle->postUpdate(dt);
}

void NavMesh::debugDraw(Renderer* renderer) {
    if (!_isDebugDrawEnabled) return;
    _debugDrawer.clear();
    drawObstacles();
    // Obstacles are recorded with depth writes on; the mesh, agents and connections follow with
    // them off, so these overlays do not hide one another. The mask is turned back on before
    // submitting.
    _debugDrawer.depthMask(false);
    duDebugDrawNavMeshWithClosedList(&_debugDrawer, *_navMesh, *_navMeshQuery, DU_DRAWNAVMESH_OFFMESHCONS | DU_DRAWNAVMESH_CLOSEDLIST);
    drawAgents();
    drawOffMeshConnections();
    _debugDrawer.depthMask(true);
    _debugDrawer.draw(renderer);
}

void NavMesh::drawObstacles() {
    if (!_tileCache) return;
    for (NavMeshObstacle* obstacle : _obstacleList) {
        const dtTileCacheObstacle* ob = _tileCache->getObstacleByRef(obstacle->getObstacleId());
        // The lookup gives null for a reference whose slot has since been reused, and an empty
        // slot has no bounds worth drawing.
        if (!ob || ob->state == DT_OBSTACLE_EMPTY) continue;
        float bmin[3], bmax[3];
        _tileCache->getObstacleBounds(ob, bmin, bmax);
        unsigned int col = 0;
        // Yellow marks an obstacle still being carved, orange a finished one and red one being
        // removed.
        if (ob->state == DT_OBSTACLE_PROCESSING) col = duRGBA(255, 255, 0, 128);
        else if (ob->state == DT_OBSTACLE_PROCESSED) col = duRGBA(255, 192, 0, 192);
        else if (ob->state == DT_OBSTACLE_REMOVING) col = duRGBA(220, 0, 0, 128);
        duDebugDrawCylinder(&_debugDrawer, bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2], col);
        duDebugDrawCylinderWire(&_debugDrawer, bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2], duDarkenCol(col), 2);
    }
}

namespace navmesh_draw {
// Blends grey towards a state colour, with a weight out of 255. While a path request is queued, 32
// gives about (208, 192, 224), a faint violet; while waiting for the path, 128 gives about (173,
// 109, 237). A failed target replaces the grey outright.
unsigned int stateColour(const dtCrowdAgent* agent, unsigned int alpha) {
    unsigned int col = duRGBA(220, 220, 220, alpha);
    switch (agent->targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE: col = duLerpCol(col, duRGBA(128, 0, 255, alpha), 32); break;
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: col = duLerpCol(col, duRGBA(128, 0, 255, alpha), 128); break;
    case DT_CROWDAGENT_TARGET_FAILED: col = duRGBA(255, 32, 16, alpha); break;
    case DT_CROWDAGENT_TARGET_VELOCITY: col = duLerpCol(col, duRGBA(64, 255, 0, alpha), 128); break;
    default: break;
    }
    return col;
}
}  // namespace navmesh_draw

void NavMesh::drawAgents() {
    if (!_crowd) return;
    for (NavMeshAgent* agent : _agentList) {
        const int id = agent->getAgentId();
        const dtCrowdAgent* ag = id >= 0 ? _crowd->getAgent(id) : nullptr;
        if (!ag || !ag->active) continue;
        const float r = agent->getNavMeshAgentParam().radius, h = agent->getNavMeshAgentParam().height;
        const float* p = ag->npos;
        duDebugDrawCircle(&_debugDrawer, p[0], p[1], p[2], r, duRGBA(0, 0, 0, 32), 2.0f);
        // The cylinder is given by its bounding box. Its base is raised by a tenth of the radius,
        // 0.05 for a radius of 0.5, which keeps it clear of the circle at the feet.
        duDebugDrawCylinder(&_debugDrawer, p[0] - r, p[1] + r * 0.1f, p[2] - r, p[0] + r, p[1] + h, p[2] + r,
                            navmesh_draw::stateColour(ag, 128));
    }
    // A second pass, so that the rings and arrows are recorded after all the bodies. It takes the
    // size from the crowd's own copy of the parameters.
    for (NavMeshAgent* agent : _agentList) {
        const int id = agent->getAgentId();
        const dtCrowdAgent* ag = id >= 0 ? _crowd->getAgent(id) : nullptr;
        if (!ag || !ag->active) continue;
        const float r = ag->params.radius, h = ag->params.height;
        const float* p = ag->npos;
        const float* v = ag->vel;
        duDebugDrawCircle(&_debugDrawer, p[0], p[1] + h, p[2], r, navmesh_draw::stateColour(ag, 192), 2.0f);
        // The arrow ends where the agent would be after one second at its present velocity: 3
        // units along x for a velocity of (3, 0, 0).
        duDebugDrawArrow(&_debugDrawer, p[0], p[1] + h, p[2], p[0] + v[0], p[1] + h + v[1], p[2] + v[2], 0.0f, 0.4f,
                         duRGBA(0, 0, 0, 160), 2.0f);
    }
}

void NavMesh::drawOffMeshConnections() {
    const unsigned int conColor = duRGBA(192, 0, 128, 192);
    const unsigned int baseColor = duRGBA(0, 0, 0, 64);
    // The append calls below only add vertices, so they must stay between this begin and its end;
    // all connections share one batch of lines.
    _debugDrawer.begin(DU_DRAW_LINES, 2.0f);
    for (int i = 0; i < _geomData.offMeshConCount; ++i) {
        const float* v = &_geomData.offMeshConVerts[i * 6];
        _debugDrawer.vertex(v[0], v[1], v[2], baseColor);
        _debugDrawer.vertex(v[0], v[1] + 0.2f, v[2], baseColor);
        _debugDrawer.vertex(v[3], v[4], v[5], baseColor);
        _debugDrawer.vertex(v[3], v[4] + 0.2f, v[5], baseColor);
        duAppendCircle(&_debugDrawer, v[0], v[1] + 0.1f, v[2], _geomData.offMeshConRads[i], baseColor);
        duAppendCircle(&_debugDrawer, v[3], v[4] + 0.1f, v[5], _geomData.offMeshConRads[i], baseColor);
        // The arc rises by a quarter of the distance between the ends, 2.5 units for a span of 10.
        // The end has an arrowhead in both cases, the start only when the connection is
        // bidirectional.
        duAppendArc(&_debugDrawer, v[0], v[1], v[2], v[3], v[4], v[5], 0.25f,
                    (_geomData.offMeshConDirs[i] & 1) ? 0.6f : 0.0f, 0.6f, conColor);
    }
    _debugDrawer.end();
}

NS_QL_END
