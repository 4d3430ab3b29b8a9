/*
 * Carries position and heading between a node and its Detour crowd agent, on either side of the
 * crowd's step. Before the step, preUpdate writes the node's world position and changed parameters
 * into the agent and hands over a requested destination. After it, postUpdate moves the node to
 * where the agent ended up. The setter and move only raise flags, so Detour sees their values at a
 * later preUpdate.
 */
#include "quillon/3d/QLNavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

NavMeshAgent* NavMeshAgent::create(const NavMeshAgentParam& param) {
    return createAutoreleased<NavMeshAgent>([&](NavMeshAgent* agent) {
        if (!agent->init()) return false;
        agent->setName("NavMeshAgent");
        agent->_param = param;
        return true;
    });
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::setNavMeshAgentParam(const NavMeshAgentParam& param) {
    _param = param;
    _needUpdateAgent = true;
}

void NavMeshAgent::move(const Vec3& destination, const MoveCallback& callback) {
    _destination = destination;
    _moveCallback = callback;
    _needMove = true;
}

// A slot inside the crowd's pool may be unused, so the index check alone is not enough: callers
// get null unless the agent is active too.
const dtCrowdAgent* NavMeshAgent::crowdAgent() const {
    if (!_crowd || _agentId < 0 || _agentId >= _crowd->getAgentCount()) return nullptr;
    const dtCrowdAgent* agent = _crowd->getAgent(_agentId);
    return agent && agent->active ? agent : nullptr;
}

Vec3 NavMeshAgent::getCurrentVelocity() const {
    const dtCrowdAgent* agent = crowdAgent();
    return agent ? Vec3(agent->vel[0], agent->vel[1], agent->vel[2]) : Vec3();
}

void NavMeshAgent::preUpdate(float delta) {
    if (_state != 0) _totalTimeAfterMove += delta;
    // Runs before a pending move is handled. The frame that issues a request resets the time to 0,
    // so with a delta of 0.016 the next call reports 0.016.
    if (_moveCallback && _state != 0) _moveCallback(this, _totalTimeAfterMove);
    if (_syncFlag & NODE_TO_AGENT) syncToAgent();
    // While _state is 2 the request stays pending, so a walk across an off-mesh connection is not
    // interrupted.
    if (_needMove && _crowd && _navMeshQuery && _state != 2) {
        _state = 1;
        _totalTimeAfterMove = 0;
        dtPolyRef ref = 0;
        float nearest[3];
        const float target[3] = {_destination.x, _destination.y, _destination.z};
        _navMeshQuery->findNearestPoly(target, _crowd->getQueryExtents(), _crowd->getFilter(0), &ref, nearest);
        _crowd->requestMoveTarget(_agentId, ref, nearest);
        _needMove = false;
    }
}

void NavMeshAgent::postUpdate(float /*delta*/) {
    if (_syncFlag & AGENT_TO_NODE) syncToNode();
}

void NavMeshAgent::syncToAgent() {
    Node* owner = getOwner();
    if (!owner || !crowdAgent()) return;
    dtCrowdAgent* agent = _crowd->getEditableAgent(_agentId);
    const Mat4 mat = owner->getNodeToWorldTransform();
    // Elements 12 to 14 are the matrix's translation, which is the node's origin in world space.
    agent->npos[0] = mat.m[12];
    agent->npos[1] = mat.m[13];
    agent->npos[2] = mat.m[14];
    if (_needUpdateAgent) {
        dtCrowdAgentParams params;
        // The whole struct replaces the agent's parameters, so fields not copied below, such as
        // userData, must be zero rather than stack garbage.
        std::memset(&params, 0, sizeof(params));
        params.radius = _param.radius;
        params.height = _param.height;
        params.maxAcceleration = _param.maxAcceleration;
        params.maxSpeed = _param.maxSpeed;
        params.collisionQueryRange = _param.collisionQueryRange;
        params.pathOptimizationRange = _param.pathOptimizationRange;
        params.separationWeight = _param.separationWeight;
        params.updateFlags = _param.updateFlags;
        params.obstacleAvoidanceType = _param.obstacleAvoidanceType;
        params.queryFilterType = _param.queryFilterType;
        agent->params = params;
        agent->state = _state;
        _needUpdateAgent = false;
    }
}

void NavMeshAgent::syncToNode() {
    Node* owner = getOwner();
    const dtCrowdAgent* agent = crowdAgent();
    if (!owner || !agent) return;
    Mat4 parentMat;
    // The agent lives in world space but setPosition3D takes parent space, hence the parent's
    // inverse transform.
    if (owner->getParent()) parentMat = owner->getParent()->getWorldToNodeTransform();
    Vec3 position(agent->npos[0], agent->npos[1], agent->npos[2]);
    parentMat.transformPoint(&position);
    owner->setPosition3D(position);
    _state = agent->state;
    // The threshold is per axis: a velocity of (0.25, 0, 0.25) turns nothing, and a nearly still
    // agent keeps its last heading instead of jittering.
    if (_needAutoOrientation &&
        (std::abs(agent->vel[0]) > 0.3f || std::abs(agent->vel[1]) > 0.3f || std::abs(agent->vel[2]) > 0.3f)) {
        Vec3 axes(_rotRefAxes);
        axes.normalize();
        Vec3 dir;
        parentMat.transformVector(Vec3(agent->vel[0], agent->vel[1], agent->vel[2]), &dir);
        dir.normalize();
        // Rounding can push the dot product just past 1, where acos gives NaN. With axes (0, 0, 1)
        // and dir (1, 0, 0) the cosine is 0 and the cross product (0, 1, 0), a quarter turn about
        // Y.
        const float cosTheta = std::max(-1.0f, std::min(1.0f, axes.dot(dir)));
        Vec3 axis;
        Vec3::cross(axes, dir, &axis);
        if (axis.dot(axis) < 1e-12f) axis = Vec3(0, 1, 0);  // facing straight along or against
        owner->setRotationQuat(Quaternion(axis, std::acos(cosTheta)));
    }
}

NS_QL_END
