// The box and the plane, and the model records' lookups.
#include <gtest/gtest.h>

#include <cmath>

#include "quillon/3d/QLAABB.h"
#include "quillon/3d/QLBundle3DData.h"
#include "quillon/3d/QLPlane.h"

using namespace quillon;

namespace {

// The tolerance is absolute, 1e-4 on each component, which absorbs the rounding of sines and
// cosines in rotated corners. Near 99999 neighbouring floats lie about 0.008 apart, so there the
// check amounts to exact equality.
void expectVec(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(AABBTest, EmptyBoxIsNeutralForGrowingAndContainsNothing) {
    AABB empty;
    EXPECT_FALSE(empty.containsPoint(Vec3(0, 0, 0)));
    EXPECT_FALSE(empty.intersects(AABB(Vec3(-100, -100, -100), Vec3(100, 100, 100))));

    AABB grown;
    grown.merge(AABB(Vec3(1, 2, 3), Vec3(4, 5, 6)));
    expectVec(grown._min, Vec3(1, 2, 3));
    expectVec(grown._max, Vec3(4, 5, 6));
    // Merging an empty box must leave the grown one as it was, so callers can merge without
    // testing for emptiness first.
    grown.merge(AABB());
    expectVec(grown._min, Vec3(1, 2, 3));

    AABB point;
    const Vec3 p(2, 2, 2);
    point.includePoints(&p, 1);
    EXPECT_TRUE(point.containsPoint(p));
    // A box grown from one point has equal corners and no volume, yet it still intersects a box
    // that merely shares that point.
    EXPECT_TRUE(point.intersects(AABB(Vec3(2, 0, 0), Vec3(3, 2, 2))));

    // The sentinels are transformed like any corners.
    AABB moved;
    moved.transform(Mat4::IDENTITY);
    // The transformed box now reaches from -99999 to 99999 on each axis, so a box that was empty
    // does not stay empty through transform.
    expectVec(moved._min, Vec3(-99999, -99999, -99999));
    expectVec(moved._max, Vec3(99999, 99999, 99999));
}

TEST(AABBTest, TouchingBoxesIntersectAndCornersFollowTheFixedOrder) {
    const AABB unit(Vec3(0, 0, 0), Vec3(1, 1, 1));
    EXPECT_TRUE(unit.intersects(AABB(Vec3(1, 0, 0), Vec3(2, 1, 1))));
    EXPECT_FALSE(unit.intersects(AABB(Vec3(1.001f, 0, 0), Vec3(2, 1, 1))));

    Vec3 corners[8];
    AABB(Vec3(0, 0, 0), Vec3(1, 2, 3)).getCorners(corners);
    // The extents 1, 2 and 3 differ so that a swapped axis shows up. Corner 0 is min x with max y
    // and z, corner 3 is the maximum and corner 6 the minimum.
    expectVec(corners[0], Vec3(0, 2, 3));
    expectVec(corners[3], Vec3(1, 2, 3));
    expectVec(corners[6], Vec3(0, 0, 0));
}

TEST(AABBTest, TransformGivesTheBoxOfTheTurnedCorners) {
    AABB box(Vec3(0, 0, 0), Vec3(2, 1, 1));
    Mat4 rotation;
    // A quarter turn about z takes (x, y) to (-y, x): corner (2, 1) lands on (-1, 2) and (2, 0) on
    // (0, 2), hence x from -1 to 0 and y from 0 to 2.
    Mat4::createRotation(Vec3(0, 0, 1), static_cast<float>(M_PI / 2), &rotation);
    box.transform(rotation);
    expectVec(box._min, Vec3(-1, 0, 0));
    expectVec(box._max, Vec3(0, 2, 1));

    AABB moved(Vec3(0, 0, 0), Vec3(1, 1, 1));
    Mat4 translation;
    Mat4::createTranslation(Vec3(3, -2, 5), &translation);
    moved.transform(translation);
    expectVec(moved._min, Vec3(3, -2, 5));
    expectVec(moved._max, Vec3(4, -1, 6));
}

TEST(PlaneTest, SetNormalisesAndSideOfSplitsSpace) {
    Plane plane;
    // The normal has length 2, so both it and the distance are divided by 2, giving the plane z =
    // 2.
    plane.set(Vec3(0, 0, 2), 4);
    expectVec(plane.getNormal(), Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(plane.getDist(), 2);
    EXPECT_FLOAT_EQ(plane.signedDistance(Vec3(0, 0, 3)), 1);
    EXPECT_EQ(plane.sideOf(Vec3(0, 0, 3)), Plane::Side::Front);
    EXPECT_EQ(plane.sideOf(Vec3(5, 5, 2)), Plane::Side::OnPlane);
    EXPECT_EQ(plane.sideOf(Vec3(0, 0, 0)), Plane::Side::Behind);
}

TEST(ModelRecordsTest, BoneIndicesNumberDeformingBonesFirst) {
    SkinData skin;
    skin.resetData();
    skin.addDeformBoneName("a");
    skin.addDeformBoneName("b");
    skin.addDeformBoneName("a");
    for (const char* name : {"p", "q", "r", "q"}) skin.addPassiveBoneName(name);
    skin.addPassiveBoneName("a");  // both lists: the deforming index wins
    EXPECT_EQ(skin.deformBoneNames.size(), 2u);
    // Passive indices start after the two deforming bones: p is 2, q is 3 and r is 4. The repeated
    // q takes no number.
    EXPECT_EQ(skin.getBoneIndex("r"), 4);
    EXPECT_EQ(skin.getBoneIndex("a"), 0);
    EXPECT_EQ(skin.getBoneIndex("none"), -1);
    // Names added without their own record still get a rest transform: the lists stay parallel.
    EXPECT_EQ(skin.passiveBoneNames.size(), skin.passiveBoneRestTransforms.size());
}

TEST(ModelRecordsTest, LookupsTakeTheFirstMatchAndStrideSumsTheLayout) {
    MaterialData material;
    TextureData first, second;
    first.type = second.type = TextureData::Usage::Normal;
    first.filename = "first.png";
    second.filename = "second.png";
    material.textures = {first, second};
    ASSERT_NE(material.getTextureData(TextureData::Usage::Normal), nullptr);
    EXPECT_EQ(material.getTextureData(TextureData::Usage::Normal)->filename, "first.png");
    EXPECT_EQ(material.getTextureData(TextureData::Usage::Diffuse), nullptr);

    MeshData mesh;
    mesh.attributes = {{3, GL_FLOAT, 0, 12}, {3, GL_FLOAT, 6, 12}, {2, GL_FLOAT, 2, 8}};
    EXPECT_EQ(mesh.getVertexStride(), 32);
    // The stride is 12 + 12 + 8 = 32 bytes, so 24 floats of 4 bytes make 96 / 32 = 3 vertices.
    mesh.vertices.assign(24, 0.0f);
    EXPECT_EQ(mesh.getVertexCount(), 3);
}

}  // namespace
