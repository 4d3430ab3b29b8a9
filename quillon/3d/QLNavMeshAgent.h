/*
 * Holds the settings, flags and Detour pointers through which a node and a crowd agent follow each
 * other. The sync flag picks which directions are copied, while _state and the elapsed time track
 * the current walk and feed the move callback. Without a crowd and a valid agent id the sync
 * methods do nothing.
 */
#pragma once
// quillon::NavMeshAgent: a component that ties its node to one crowd agent of the scene's
// navigation mesh: the node's position feeds the agent, and the agent's walk moves the node.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <functional>

#include "quillon/2d/QLComponent.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

struct NavMeshAgentParam {
    float radius = 0.6f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    float collisionQueryRange = 12.0f;
    float pathOptimizationRange = 30.0f;
    // Detour applies this only when updateFlags contains DT_CROWD_SEPARATION, which the default
    // below leaves out.
    float separationWeight = 2.0f;
    unsigned char updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                DT_CROWD_OBSTACLE_AVOIDANCE;
    // An index into the crowd's table of avoidance settings, not a quality value in itself.
    unsigned char obstacleAvoidanceType = 3;
    unsigned char queryFilterType = 0;
};

class NavMeshAgent : public Component {
    friend class NavMesh;

public:
    // Bits tested one by one; NODE_AND_NODE is 1 | 2, both directions.
    enum NavMeshAgentSyncFlag { NONE = 0, NODE_TO_AGENT = 1, AGENT_TO_NODE = 2, NODE_AND_NODE = 3 };
    using MoveCallback = std::function<void(NavMeshAgent* agent, float totalTimeAfterMove)>;

    static NavMeshAgent* create(const NavMeshAgentParam& param);
    ~NavMeshAgent() override;

    // Asks the crowd to walk to the destination on the next update.
    void move(const Vec3& destination, const MoveCallback& callback = nullptr);
    void setSyncFlag(unsigned int flag) { _syncFlag = flag; }
    unsigned int getSyncFlag() const { return _syncFlag; }
    void setAutoOrientation(bool isAuto) { _needAutoOrientation = isAuto; }
    // The local direction that counts as the node's front, turned towards the velocity; its length
    // does not matter, as it is normalized on use.
    void setOrientationRefAxes(const Vec3& rotRefAxes) { _rotRefAxes = rotRefAxes; }
    void setNavMeshAgentParam(const NavMeshAgentParam& param);
    const NavMeshAgentParam& getNavMeshAgentParam() const { return _param; }
    // The crowd agent's state: 0 invalid, 1 walking, 2 off-mesh.
    unsigned char getState() const { return _state; }
    // With AGENT_TO_NODE set, the next syncToNode replaces this value with the agent's own state.
    void setState(unsigned char state) { _state = state; }
    int getAgentId() const { return _agentId; }
    float getTotalTimeAfterMove() const { return _totalTimeAfterMove; }
    Vec3 getCurrentVelocity() const;

    void preUpdate(float delta);
    void postUpdate(float delta);
    void syncToAgent();
    void syncToNode();

protected:
    friend struct CreateAccess;
    NavMeshAgent() = default;
    const dtCrowdAgent* crowdAgent() const;

    // Called in each preUpdate while _state is not 0, and kept until the next move, which replaces
    // it or, by default, clears it.
    MoveCallback _moveCallback;
    NavMeshAgentParam _param;
    unsigned int _syncFlag = NODE_AND_NODE;
    Vec3 _destination;
    Vec3 _rotRefAxes = Vec3(0, 0, 1);
    unsigned char _state = 0;
    bool _needAutoOrientation = true;
    int _agentId = -1;
    // Starts true so that the first successful syncToAgent delivers _param; it stays set while
    // there is no owner or active agent.
    bool _needUpdateAgent = true;
    bool _needMove = false;
    float _totalTimeAfterMove = 0;
    // Borrowed, as is the query: the destructor frees neither.
    dtCrowd* _crowd = nullptr;
    dtNavMeshQuery* _navMeshQuery = nullptr;
};

NS_QL_END
