// The worlds a scene can step: a Bullet world with node components synced around each step, a
// navigation mesh whose crowd agent walks its node to a target, and the 3D particle bases.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>

#include "quillon/2d/QLScene.h"
#include "quillon/3d/QLNavMesh.h"
#include "quillon/3d/QLParticle3DAffector.h"
#include "quillon/3d/QLParticle3DEmitter.h"
#include "quillon/3d/QLParticle3DRender.h"
#include "quillon/3d/QLParticleSystem3D.h"
#include "quillon/3d/QLPhysics3DComponent.h"
#include "quillon/3d/QLPhysics3DWorld.h"
#include "tests/quillon/2d/SceneFixture.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class WorldsTest : public SceneTest {};

// One body and one node go through all four flag values in a row, so each row starts from the pose
// and the speed the previous row left on the body.
TEST_F(WorldsTest, PhysicsComponentsSyncAroundTheBulletStep) {
    Physics3DWorld* world = Physics3DWorld::create();
    // The body starts at x = 0 and the node at x = 2, so x shows whether the node's position was
    // pushed, while gravity only moves y.
    Mat4 start;
    Mat4::createTranslation(Vec3(0, 10, 0), &start);
    Physics3DRigidBody* body = Physics3DRigidBody::create(1.0f, new btSphereShape(0.5f), start);
    Node* ball = Node::create();
    ball->setPosition3D(Vec3(2, 10, 0));
    ball->setScaleX(2);  // the node's scale never reaches the body
    Physics3DComponent* component = Physics3DComponent::create(body);
    ball->addComponent(component);
    world->addPhysics3DComponent(component);

    // Bit 1 copies the node's pose to the body before the step and bit 2 copies the body's pose
    // back after it. Value 3 does both, so the node is pushed at y = 10 and then takes the fallen
    // height.
    struct Case {
        unsigned int flags;
        bool pushes, pulls;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        SCOPED_TRACE(c.flags);
        component->setSyncFlag(c.flags);
        // Rows that pull leave the node below 10, so it is put back here. Without this a row that
        // doesn't pull could not expect exactly 10.
        ball->setPosition3D(Vec3(2, 10, 0));
        // Element 12 of the matrix is the x translation and 13 the y. With no push, x must stay at
        // this value: it is compared with itself and not with 0, because the row with flag 1 has
        // by then moved the body to 2.
        const float bodyXBefore = body->getWorldTransform().m[12];
        world->step(1 / 60.0f);
        const Mat4 pose = body->getWorldTransform();
        if (c.pushes) {
            EXPECT_NEAR(pose.m[12], 2.0f, 1e-4f);  // the node's position, the body's unit axes
            // This is the length of the body's x axis. The node's scale of 2 would make it 2 if
            // the push copied the whole node matrix.
            EXPECT_NEAR(std::sqrt(pose.m[0] * pose.m[0] + pose.m[1] * pose.m[1] + pose.m[2] * pose.m[2]), 1.0f, 1e-4f);
        } else {
            EXPECT_NEAR(pose.m[12], bodyXBefore, 1e-4f);
        }
        if (c.pulls) {
            EXPECT_NEAR(ball->getPosition3D().y, pose.m[13], 1e-4f);
            EXPECT_LT(ball->getPosition3D().y, 10.0f);  // fell during the step
        } else {
            EXPECT_FLOAT_EQ(ball->getPosition3D().y, 10.0f);
        }
        // A pull sets the position but must not overwrite the node's scale with the body's unit
        // scale.
        EXPECT_FLOAT_EQ(ball->getScaleX(), 2.0f);
    }

    // Under a translated parent the node takes the pose in the parent's space.
    Node* parent = Node::create();
    parent->setPosition3D(Vec3(0, 5, 0));
    // The extra reference keeps the ball alive between leaving one parent and joining the next.
    ball->retain();
    ball->removeFromParentAndCleanup(false);
    parent->addChild(ball);
    ball->release();
    // Only the pull is on, so the node's old position, now read under a parent at y = 5, is not
    // pushed into the body first.
    component->setSyncFlag(Physics3DComponent::PHYSICS_TO_NODE);
    world->step(1 / 60.0f);
    // The body's pose is in world space: a body at y = 9.9 puts the node at 4.9 under this parent.
    EXPECT_NEAR(ball->getPosition3D().y, body->getWorldTransform().m[13] - 5, 1e-4f);
}

TEST_F(WorldsTest, ContactsReachOnlyTheListeningObjects) {
    Physics3DWorld* world = Physics3DWorld::create();
    Mat4 ground, above;
    // The floor's top is at y = 0.5 and the box's underside at 0.45 - 0.5 = -0.05, so the two
    // overlap from the start and the first step already has contact points.
    Mat4::createTranslation(Vec3(0, 0.45f, 0), &above);
    // Zero mass makes the floor static in Bullet, so it stays in place under the box.
    auto* floor = Physics3DRigidBody::create(0.0f, new btBoxShape(btVector3(5, 0.5f, 5)), Mat4());
    auto* box = Physics3DRigidBody::create(1.0f, new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), above);
    world->addPhysics3DObject(floor);
    world->addPhysics3DObject(box);
    int floorCalls = 0, boxCalls = 0;
    Physics3DWorldObject* seenA = nullptr;
    floor->setCollisionCallback([&](const Physics3DContactInfo& info) {
        ++floorCalls;
        seenA = info.objectA;
        EXPECT_FALSE(info.points.empty());
    });
    world->setContactDispatchDirty();
    world->step(1 / 60.0f);
    EXPECT_GE(floorCalls, 1);
    EXPECT_EQ(boxCalls, 0);
    // Either object may come first in the pair, since Bullet promises no order.
    EXPECT_TRUE(seenA == floor || seenA == box);
    world->removePhysics3DObject(box);
    EXPECT_FALSE(world->hasDebugDrawer());
    (void)ground;
}

// A flat 20 x 20 floor built into a Detour mesh with Recast, with a crowd on it.
NavMesh* buildFloorNavMesh() {
    const float verts[12] = {-10, 0, -10, 10, 0, -10, 10, 0, 10, -10, 0, 10};
    // The winding makes both normals point up. Recast only marks triangles walkable when their
    // normal rises steeply enough, so the reverse order would give an empty mesh.
    const int tris[6] = {0, 2, 1, 0, 3, 2};
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = 0.3f;
    cfg.ch = 0.2f;
    cfg.walkableSlopeAngle = 45;
    // Heights here count cells of ch and the radius counts cells of cs: 10 * 0.2 = 2.0 high and 2
    // * 0.3 = 0.6 wide, the same sizes given to Detour below in world units. A climb of 0.9 is 4.5
    // cells and is rounded down to 4.
    cfg.walkableHeight = 10;
    cfg.walkableClimb = 4;
    cfg.walkableRadius = 2;
    cfg.maxEdgeLen = 40;
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 1.8f;
    cfg.detailSampleMaxError = 0.2f;
    rcCalcBounds(verts, 4, cfg.bmin, cfg.bmax);
    // A flat floor gives bounds with no thickness in y, so some headroom is added before the grid
    // is sized.
    cfg.bmax[1] += 2;
    // The floor is 20 units wide, and 20 / 0.3 rounds to 67 cells on each side.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Zero is Recast's unwalkable area. The next call only raises the triangles that pass the
    // slope test, so the array must start cleared.
    unsigned char areas[2] = {0, 0};
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
    rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    // Walkable cells within 2 cells of the border are dropped, so an agent's centre can follow the
    // mesh edge without its body leaving the floor. This has to come before the distance field and
    // the regions, which are built from what remains.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Recast leaves the polygon flags at zero, and Detour's default filter rejects a polygon with
    // no flag set. Without this loop no path would be found.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.6f;
    params.walkableClimb = 0.9f;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    const bool built = dtCreateNavMeshData(&params, &data, &size);
    // The Detour data is a separate block with its own copy of the meshes, so every Recast stage
    // can go now, and before the early return so that a failed build frees them too.
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!built) return nullptr;
    dtNavMesh* mesh = dtAllocNavMesh();
    // The flag hands the data block to the mesh, which frees it with the tile, so it must not be
    // freed here.
    mesh->init(data, size, DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    dtCrowd* crowd = dtAllocCrowd();
    // Room for 8 agents with a radius of at most 1.0. The walker's 0.5 fits.
    crowd->init(8, 1.0f, mesh);
    return NavMesh::create(mesh, query, crowd);
}

TEST_F(WorldsTest, CrowdAgentWalksItsNodeToTheTarget) {
    NavMesh* navMesh = buildFloorNavMesh();
    ASSERT_NE(navMesh, nullptr);
    Scene* scene = Scene::create();
    scene->setNavMesh(navMesh);
    Node* walker = Node::create();
    walker->setPosition3D(Vec3(-5, 0, -5));
    scene->addChild(walker);
    NavMeshAgentParam param;
    param.radius = 0.5f;
    param.maxSpeed = 4.0f;
    NavMeshAgent* agent = NavMeshAgent::create(param);
    walker->addComponent(agent);
    navMesh->addNavMeshAgent(agent);
    // A negative id would mean that the crowd did not take the agent, and the walk below would
    // prove nothing.
    ASSERT_GE(agent->getAgentId(), 0);

    // Starts at -1 so that a callback that never ran fails the check below.
    float reported = -1;
    agent->move(Vec3(5, 0, 5), [&](NavMeshAgent*, float t) { reported = t; });
    // 600 steps of 1/30 s are 20 s. The diagonal is about 14.1 units, roughly 3.5 s at speed 4, so
    // there is ample time to speed up, walk and settle.
    for (int i = 0; i < 600; ++i) scene->stepWorlds(1 / 30.0f);
    const Vec3 at = walker->getPosition3D();
    EXPECT_NEAR(at.x, 5.0f, 0.5f);
    EXPECT_NEAR(at.z, 5.0f, 0.5f);
    EXPECT_GT(reported, 1.0f);
    EXPECT_EQ(agent->getState(), 1);  // walking on the mesh

    // With no sync the node neither feeds nor follows the agent.
    agent->setSyncFlag(NavMeshAgent::NONE);
    agent->move(Vec3(-5, 0, -5));
    // Two seconds at up to 4 units a second would carry a synced node well away from the target,
    // so an unchanged x shows that the node was left alone.
    for (int i = 0; i < 60; ++i) scene->stepWorlds(1 / 30.0f);
    EXPECT_NEAR(walker->getPosition3D().x, at.x, 1e-5f);
}

TEST_F(WorldsTest, DebugDrawerKeepsPrimitivesBetweenBeginAndEnd) {
    NavMesh* navMesh = buildFloorNavMesh();
    ASSERT_NE(navMesh, nullptr);
    NavMeshDebugDraw drawer;
    drawer.vertex(0, 0, 0, 0xFFFFFFFF);  // before begin: dropped
    drawer.begin(DU_DRAW_LINES, 2);
    drawer.begin(DU_DRAW_TRIS, 1);  // a second begin is ignored
    drawer.vertex(1, 2, 3, duRGBA(0, 0, 255, 128));
    drawer.vertex(4, 5, 6, duRGBA(0, 0, 255, 128));
    drawer.end();
    drawer.end();
    // An empty primitive is still recorded, and quads come out as GL_POINTS.
    drawer.begin(DU_DRAW_QUADS);
    drawer.end();
    ASSERT_EQ(drawer.getPrimitives().size(), 2u);
    EXPECT_EQ(drawer.getPrimitives()[0]->type, static_cast<GLenum>(GL_LINES));
    // The end index is 2, which shows that the vertex sent before the first begin took no place in
    // the list.
    EXPECT_EQ(drawer.getPrimitives()[0]->end, 2);
    EXPECT_EQ(drawer.getPrimitives()[1]->type, static_cast<GLenum>(GL_POINTS));
    // Colour bytes become floats from 0 to 1: blue 255 gives 1 and alpha 128 gives about 0.502.
    const auto& v = drawer.getVertices()[0];
    EXPECT_FLOAT_EQ(v.color[0], 0);
    EXPECT_FLOAT_EQ(v.color[2], 1);
    EXPECT_NEAR(v.color[3], 128 / 255.0f, 1e-6f);
    drawer.clear();
    EXPECT_TRUE(drawer.getVertices().empty());
}

class CountingRender : public Particle3DRender {
public:
    void render(Renderer*, const Mat4&, ParticleSystem3D*) override { ++renders; }
    void notifyStart() override {
        // The base version runs as well, so counting adds to its behaviour and doesn't replace it.
        Particle3DRender::notifyStart();
        ++starts;
    }
    void notifyStop() override {
        Particle3DRender::notifyStop();
        ++stops;
    }
    int renders = 0, starts = 0, stops = 0;
};

class CountingAffector : public Particle3DAffector {
public:
    // Counts particles and not frames: one system update with two live particles adds 2.
    void updateAffector(Particle3D*, float) override { ++updates; }
    int updates = 0;
};

class TwoParticles : public ParticleSystem3D {
public:
    // addData stocks the pool and createData puts a stocked particle to use, so both are called
    // twice to get two live ones without an emitter.
    TwoParticles() {
        _particlePool.addData(new Particle3D());
        _particlePool.addData(new Particle3D());
        _particlePool.createData();
        _particlePool.createData();
    }
};

TEST_F(WorldsTest, ParticleSystemStatesNotifyTheRendererOnceAndWalkTheParticles) {
    auto* render = new CountingRender();
    EXPECT_TRUE(render->isVisible());
    EXPECT_TRUE(render->isDepthTest());
    // The renderer's own depth setting and the one in its state block are separate, and their
    // defaults differ.
    EXPECT_FALSE(render->getStateBlock()->isDepthTest());
    EXPECT_TRUE(render->getStateBlock()->isBlend());
    auto* system = new TwoParticles();
    system->setRender(render);
    system->setRender(render);
    // One reference belongs to the test and one to the system. Setting the same renderer twice
    // must not leave a third.
    EXPECT_EQ(render->getReferenceCount(), 2u);
    auto* affector = new CountingAffector();
    system->addAffector(affector);
    system->addAffector(affector);
    EXPECT_EQ(system->getAffectors().size(), 1u);

    // Pausing a system that never started leaves it Stopped, not paused.
    system->pauseParticleSystem();
    EXPECT_EQ(system->getState(), ParticleSystem3D::State::Stopped);
    system->startParticleSystem();
    system->startParticleSystem();
    EXPECT_EQ(render->starts, 1);
    system->update(0.1f);
    EXPECT_EQ(affector->updates, 2);
    system->pauseParticleSystem();
    // A paused system skips its affectors, so the count stays at 2.
    system->update(0.1f);
    EXPECT_EQ(affector->updates, 2);
    system->stopParticleSystem();
    EXPECT_EQ(render->stops, 1);
    EXPECT_EQ(system->getState(), ParticleSystem3D::State::Stopped);
    system->draw(nullptr, Mat4(), 0);
    EXPECT_EQ(render->renders, 0);  // the base counts no live particles

    auto* other = new CountingRender();
    render->copyAttributesTo(other);
    // The pointers are compared: the copy shares the state block itself and doesn't get one with
    // equal values.
    EXPECT_EQ(other->getStateBlock(), render->getStateBlock());
    other->release();
    Particle3D particle;
    EXPECT_FLOAT_EQ(particle.color.w, 1);
    EXPECT_FLOAT_EQ(particle.uvRightTop.x, 1);
    system->release();
    render->release();
    affector->release();
}

}  // namespace
