/*
 * Loads armature files in their JSON, binary and XML forms and checks the records that
 * ArmatureDataManager then holds. One test compares the three forms of the same figure: takeWalker
 * looks up one load's records by name and expectSameWalker walks two such sets side by side. The
 * other tests write small documents and check values worked out from their text. The manager is a
 * singleton and a path counted as loaded is not read again, so a file's info has to be removed
 * before that file is loaded a second time, and one form's records before the next form registers
 * the same names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"
#include "quillon/editor-support/quillwork/QLSpriteDisplayData.h"
#include "quillon/editor-support/quillwork/QLSpriteFrameKeeper.h"
#include "tests/quillon/base/LogTestSupport.h"
#include "tests/quillon/editor-support/quillwork/ArmatureTestSupport.h"

using namespace quillwork;
using quillwork::testing::ArmatureFrameTest;
using quillwork::testing::BinaryJsonWriter;
using quillwork::testing::readWalkerText;

namespace {

// The records one load of the walker registered, kept alive past the next load.
struct WalkerLoad {
    // Null when the load registered no armature of that name; expectSameWalker checks this before
    // it dereferences.
    quillwork::testing::Held<ArmatureData> armature;
    quillwork::testing::Held<AnimationData> animation;
    // In the order of takeWalker's name list, so the same index means the same texture in two
    // loads. An entry is null when its texture was not registered.
    std::vector<quillwork::testing::Held<TextureData>> textures;
};

// What the XML form leaves out or keeps apart, by design of that form.
struct ReaderDifferences {
    // Left false, as by {}, every comparison is made; {true} turns off those that do not hold
    // against an XML load.
    bool xml = false;
};

// Shared by bones, skins and key frames. Positions, skews and scales may differ by 2e-3; draw
// order, flags and colour channels must match exactly. `where` is traced, since a bare number
// mismatch would not tell which record it came from.
void expectSameBase(const BaseData& a, const BaseData& b, const std::string& where) {
    SCOPED_TRACE(where);
    const float tolerance = 2e-3f;
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.skewX, b.skewX, tolerance);
    EXPECT_NEAR(a.skewY, b.skewY, tolerance);
    EXPECT_NEAR(a.scaleX, b.scaleX, tolerance);
    EXPECT_NEAR(a.scaleY, b.scaleY, tolerance);
    EXPECT_EQ(a.zOrder, b.zOrder);
    EXPECT_FLOAT_EQ(a.tweenRotate, b.tweenRotate);
    EXPECT_EQ(a.useColorInfo, b.useColorInfo);
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
}

// Walks the records of `a` and looks up their partners in `b`; both callers pass the JSON load as
// `a`. A failed ASSERT returns from this function only, so the calling test goes on to its next
// comparison.
void expectSameWalker(const WalkerLoad& a, const WalkerLoad& b, ReaderDifferences diff) {
    ASSERT_TRUE(a.armature && b.armature && a.animation && b.animation);
    EXPECT_EQ(a.armature->name, b.armature->name);
    if (!diff.xml) {
        EXPECT_FLOAT_EQ(a.armature->dataVersion, b.armature->dataVersion);
    }
    // Equal sizes, together with finding each name of `a` in `b` below, show that both hold the
    // same bones. Without the size check an extra bone in `b` would go unnoticed. The tracks of a
    // movement are compared in the same way.
    ASSERT_EQ(a.armature->boneDataDic.size(), b.armature->boneDataDic.size());
    for (const auto& entry : a.armature->boneDataDic) {
        BoneData* x = entry.second;
        BoneData* y = b.armature->getBoneData(entry.first);
        ASSERT_NE(y, nullptr) << entry.first;
        EXPECT_EQ(x->name, y->name);
        EXPECT_EQ(x->parentName, y->parentName);
        expectSameBase(*x, *y, "bone " + entry.first);
        // XML has no particle displays: the dust bone shows nothing there.
        if (diff.xml && entry.first == "dust") continue;
        ASSERT_EQ(x->displayDataList.size(), y->displayDataList.size()) << entry.first;
        for (ssize_t i = 0; i < x->displayDataList.size(); ++i) {
            DisplayData* dx = x->displayDataList.at(i);
            DisplayData* dy = y->displayDataList.at(i);
            EXPECT_EQ(dx->displayType, dy->displayType);
            EXPECT_EQ(dx->displayName, dy->displayName);
            auto* sx = dynamic_cast<SpriteDisplayData*>(dx);
            auto* sy = dynamic_cast<SpriteDisplayData*>(dy);
            // Both displays must be sprites or neither. The ASSERT leaves before the next line
            // could dereference a null `sy`.
            ASSERT_EQ(sx == nullptr, sy == nullptr);
            if (sx) expectSameBase(sx->skinData, sy->skinData, "skin of " + entry.first);
        }
    }
    EXPECT_EQ(a.animation->name, b.animation->name);
    // Compares the order as well as the names. The loop below then looks up each movement by name
    // in both loads.
    EXPECT_EQ(a.animation->movementNames, b.animation->movementNames);
    for (const auto& name : a.animation->movementNames) {
        MovementData* mx = a.animation->getMovement(name);
        MovementData* my = b.animation->getMovement(name);
        ASSERT_TRUE(mx && my) << name;
        EXPECT_EQ(mx->duration, my->duration);
        EXPECT_EQ(mx->durationTo, my->durationTo);
        EXPECT_EQ(mx->durationTween, my->durationTween);
        EXPECT_EQ(mx->loop, my->loop);
        EXPECT_EQ(mx->tweenEasing, my->tweenEasing);
        EXPECT_FLOAT_EQ(mx->scale, my->scale);
        ASSERT_EQ(mx->movementBoneDataDic.size(), my->movementBoneDataDic.size());
        for (const auto& track : mx->movementBoneDataDic) {
            MovementBoneData* tx = track.second;
            MovementBoneData* ty = my->getMovementBoneData(track.first);
            ASSERT_NE(ty, nullptr) << track.first;
            EXPECT_FLOAT_EQ(tx->delay, ty->delay);
            EXPECT_FLOAT_EQ(tx->scale, ty->scale);
            // The JSON form does not sum its track lengths; the XML does.
            if (!diff.xml) {
                EXPECT_FLOAT_EQ(tx->duration, ty->duration);
            }
            // The loop indexes both lists by the same `i`, so a difference in length has to stop
            // the comparison here.
            ASSERT_EQ(tx->frameList.size(), ty->frameList.size()) << name << "/" << track.first;
            for (ssize_t i = 0; i < tx->frameList.size(); ++i) {
                FrameData* fx = tx->getFrameData(static_cast<int>(i));
                FrameData* fy = ty->getFrameData(static_cast<int>(i));
                const std::string where = name + "/" + track.first + " frame " + std::to_string(i);
                expectSameBase(*fx, *fy, where);
                EXPECT_EQ(fx->frameID, fy->frameID) << where;
                // Looks at the JSON side, which is `a` in both calls. Against the binary load each
                // of its frames must last 1, since these frames are placed by their frameID;
                // against the XML load the condition holds for any length.
                EXPECT_EQ(fx->duration == 1 || diff.xml, true);
                EXPECT_EQ(fx->tweenEasing, fy->tweenEasing) << where;
                EXPECT_EQ(fx->displayIndex, fy->displayIndex) << where;
                EXPECT_EQ(fx->isTween, fy->isTween) << where;
                EXPECT_EQ(fx->event, fy->event) << where;
                EXPECT_EQ(fx->blendFunc, fy->blendFunc) << where;
                EXPECT_EQ(fx->easingParamNumber, fy->easingParamNumber) << where;
            }
        }
    }
    // Pairs textures by index, which works because both lists come from the one name list in
    // takeWalker.
    ASSERT_EQ(a.textures.size(), b.textures.size());
    for (size_t i = 0; i < a.textures.size(); ++i) {
        TextureData* tx = a.textures[i].get();
        TextureData* ty = b.textures[i].get();
        ASSERT_TRUE(tx && ty);
        EXPECT_EQ(tx->name, ty->name);
        EXPECT_NEAR(tx->pivotX, ty->pivotX, 1e-5f) << tx->name;
        EXPECT_NEAR(tx->pivotY, ty->pivotY, 1e-5f) << tx->name;
        // XML gives sizes only to compute the pivot.
        if (!diff.xml) {
            EXPECT_FLOAT_EQ(tx->width, ty->width);
            EXPECT_FLOAT_EQ(tx->height, ty->height);
        }
        ASSERT_EQ(tx->contourDataList.size(), ty->contourDataList.size());
        for (ssize_t c = 0; c < tx->contourDataList.size(); ++c) {
            const auto& vx = tx->contourDataList.at(c)->vertexList;
            const auto& vy = ty->contourDataList.at(c)->vertexList;
            // Vertices are compared in stored order, so a contour with the same points in the
            // opposite order would fail.
            ASSERT_EQ(vx.size(), vy.size());
            for (size_t v = 0; v < vx.size(); ++v) {
                EXPECT_FLOAT_EQ(vx[v].x, vy[v].x);
                EXPECT_FLOAT_EQ(vx[v].y, vy[v].y);
            }
        }
    }
}

// Call it while the file's records are still registered, since it finds them by name. The Held
// members then keep them alive after removeArmatureFileInfo. Nothing is checked here: a missing
// record becomes a null that the comparison reports.
WalkerLoad takeWalker() {
    auto* manager = ArmatureDataManager::getInstance();
    WalkerLoad load;
    load.armature = manager->getArmatureData("walker");
    load.animation = manager->getAnimationData("walker");
    for (const char* name : {"hip", "torso", "head", "arm_upper", "arm_lower", "leg_upper", "foot", "foot_step"}) {
        load.textures.emplace_back(manager->getTextureData(name));
    }
    return load;
}

}  // namespace

// The three files register the same names, so each is loaded, taken and removed before the next.
// The JSON load is the reference for the other two.
TEST_F(ArmatureFrameTest, TheThreeFormsOfTheWalkerReadAlike) {
    load("walker.json");
    const WalkerLoad json = takeWalker();
    ASSERT_TRUE(json.armature);
    EXPECT_EQ(json.armature->boneDataDic.size(), 12u);
    EXPECT_EQ(json.animation->movementNames, (std::vector<std::string>{"walk", "idle"}));
    EXPECT_EQ(json.armature->getBoneData("dust")->getDisplayData(0)->displayName, "dust.plist");
    // Loading the armature file also brought in its sprite sheet: the frames are in the shared
    // cache, and the keeper lists them under the plist's name.
    ASSERT_NE(quillon::SpriteFrameCache::getInstance()->getSpriteFrameByName("torso.png"), nullptr);
    ASSERT_NE(SpriteFrameKeeper::getInstance()->framesOf("walker.plist"), nullptr);
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("walker.json");
    // Shows that the removal took effect; otherwise the next takeWalker could pick up the JSON
    // records and compare them with themselves.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("walker"), nullptr);

    load("walker.qwb");
    const WalkerLoad binary = takeWalker();
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("walker.qwb");
    load("walker.xml");
    const WalkerLoad xml = takeWalker();

    {
        SCOPED_TRACE("binary");
        expectSameWalker(json, binary, {});
    }
    {
        SCOPED_TRACE("xml");
        expectSameWalker(json, xml, {true});
        // The version is left out of the XML comparison, so its value is checked here.
        EXPECT_FLOAT_EQ(xml.armature->dataVersion, 0.1f);
        EXPECT_TRUE(xml.armature->getBoneData("dust")->displayDataList.empty());
    }
}

// A file that cannot be read is not marked loaded: once it exists, adding it again reads it.
TEST_F(ArmatureFrameTest, AFileThatCouldNotBeReadIsReadOnceItExists) {
    auto* manager = ArmatureDataManager::getInstance();
    {
        // The log is captured only within this block, around the load that is expected to fail.
        quillon::testing::LogLines log;
        load("later.json");
        EXPECT_TRUE(log.has("Get data from file(later.json) failed!"));
    }
    // A reference to the reader's own list, not a copy: the count after the second load sees the
    // entry that load adds.
    const auto& listed = DataReaderHelper::getLoadedConfigFiles();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "later.json"), 0);
    write("later.json", R"({"armature_data":[{"name":"later","version":1.2}],"animation_data":[{"name":"later"}]})");
    load("later.json");
    EXPECT_NE(manager->getArmatureData("later"), nullptr);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "later.json"), 1);
    // Read once per path: a second add of a loaded path reads nothing.
    manager->removeArmatureData("later");
    load("later.json");
    // removeArmatureData drops the record but leaves the path marked as loaded, so the load above
    // did nothing. removeArmatureFileInfo is the call that lets a file be read again.
    EXPECT_EQ(manager->getArmatureData("later"), nullptr);
}

// Reads one document without any armature version and one with version 1.2, to show the old and
// the new frame timing next to each other.
TEST_F(ArmatureFrameTest, JsonVersionRulesAndDefaults) {
    auto* manager = ArmatureDataManager::getInstance();
    // Animations before any armature read with version 0.1: frame lengths, closing copies, unwrap.
    loadText("old.json", R"({"animation_data":[{"name":"old","mov_data":[{"name":"m","dr":9,"sc":2,
        "mov_bone_data":[{"name":"b","frame_data":[{"dr":3,"kX":0.1},{"dr":2,"kX":3.5},{"dr":4,"fi":7,"kX":3.5}]}]}]}]})");
    MovementData* m = manager->getAnimationData("old")->getMovement("m");
    // Here "sc" stands beside "dr" and is taken; the movement in new.json has "sc" alone and keeps
    // 1.
    EXPECT_FLOAT_EQ(m->scale, 2);
    MovementBoneData* track = m->getMovementBoneData("b");
    ASSERT_EQ(track->frameList.size(), 4);
    // Each frame starts where the lengths before it end: 0, 0 + 3 = 3, 3 + 2 = 5, and the closing
    // copy at 5 + 4 = 9. The "fi" of 7 on the third frame is ignored under the old timing.
    const int ids[] = {0, 3, 5, 9};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(track->getFrameData(i)->frameID, ids[i]) << i;
    EXPECT_FLOAT_EQ(track->duration, 9);
    // The step from 0.1 to 3.5 is 3.4, more than half a turn, so the earlier angle gains a full
    // turn. 0.1 becomes about 6.383, and the step shrinks to about 2.883.
    EXPECT_NEAR(track->getFrameData(0)->skewX, 0.1 + 2 * M_PI, 1e-5);

    // The text starts with a UTF-8 byte order mark, which must not keep the document from being
    // parsed.
    loadText("new.json", "\xEF\xBB\xBF" R"({"armature_data":[{"name":"new","version":1.2,"bone_data":[
        {"name":"b","color":{"r":10},"display_data":[{"displayType":3},{"name":"s.png","skin_data":[{"x":1}]}]}]}],
        "animation_data":[{"name":"new","mov_data":[{"name":"m","sc":2,"mov_bone_data":[{"name":"b",
        "frame_data":[{"fi":4,"dr":9,"twEP":[0.5,null]}]}]}]}],
        "texture_data":[{"name":"t","contour_data":[{"vertex":[{"x":0,"y":0},{"x":1,"y":0},{"x":1,"y":1}]}]}]})");
    BoneData* bone = manager->getArmatureData("new")->getBoneData("b");
    ASSERT_NE(bone, nullptr);
    // A "color" object with a single channel is enough to switch the colour on; the alpha it
    // leaves out counts as 255.
    EXPECT_TRUE(bone->useColorInfo);
    EXPECT_EQ(bone->r, 10);
    EXPECT_EQ(bone->a, 255);
    EXPECT_EQ(bone->getDisplayData(0)->displayType, 3);
    // The second display gives no "displayType" and is read as a sprite.
    auto* skin = dynamic_cast<SpriteDisplayData*>(bone->getDisplayData(1));
    ASSERT_NE(skin, nullptr);
    EXPECT_FLOAT_EQ(skin->skinData.x, 1);
    EXPECT_FLOAT_EQ(skin->skinData.skewX, 1);  // the skin's skews default to 1
    MovementData* m2 = manager->getAnimationData("new")->getMovement("m");
    EXPECT_FLOAT_EQ(m2->scale, 1);  // "sc" counts only beside "dr"
    FrameData* f = m2->getMovementBoneData("b")->getFrameData(0);
    EXPECT_EQ(f->frameID, 4);
    // With version 1.2 the frame is placed by its "fi" of 4, and the "dr" of 9 is not used as its
    // length.
    EXPECT_EQ(f->duration, 1);
    // The null in "twEP" keeps its place in the list and reads as 0.
    ASSERT_EQ(f->easingParamNumber, 2);
    EXPECT_FLOAT_EQ(f->easingParams[0], 0.5f);
    EXPECT_FLOAT_EQ(f->easingParams[1], 0);
    TextureData* t = manager->getTextureData("t");
    // A pivot left out of the JSON form is 0, while the binary form falls back to 0.5.
    EXPECT_FLOAT_EQ(t->pivotX, 0);
    const auto& vertices = t->getContourData(0)->vertexList;
    ASSERT_EQ(vertices.size(), 3u);
    // Contours are stored in reverse: the last point written, (1, 1), comes first and the first
    // one, (0, 0), last.
    EXPECT_EQ(vertices[0], quillon::Vec2(1, 1));
    EXPECT_EQ(vertices[2], quillon::Vec2(0, 0));
}

// Nesting past anything the editor writes is refused whole, with one line naming the file, before
// it can exhaust the stack.
TEST_F(ArmatureFrameTest, JsonNestedTooDeeplyIsRefusedWithOneLine) {
    quillon::testing::LogLines log;
    // The armature's name comes before the 200000 opening brackets, so a reader that registered
    // records as it went would leave "deep" behind; the lookup below shows that none is.
    loadText("deep.json", R"({"armature_data":[{"name":"deep","bone_data":)" + std::string(200000, '['));
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("deep"), nullptr);
    EXPECT_TRUE(log.has("deep.json: refused, nested deeper")) << log.text();
}

// Values of the wrong kind take their defaults; names a document gives are taken only below its
// folder; a config entry without an extension is used whole.
TEST_F(ArmatureFrameTest, JsonDocumentsCannotReachOutsideTheirFolder) {
    auto* manager = ArmatureDataManager::getInstance();
    // The sheet's plist is written before the load and its picture is not, so the first load meets
    // a sheet with one half missing.
    write("sheet.plist", readWalkerText(path("walker.plist")));
    loadText("odd.json", R"({"armature_data":[{"name":"odd","version":"x","bone_data":[{"name":"b","x":"far",
        "display_data":[{"displayType":2,"plist":"../../etc/passwd"},{"displayType":2,"plist":"/etc/passwd"}]}]}],
        "config_file_path":["../walker.png","sheet"]})");
    ArmatureData* armature = manager->getArmatureData("odd");
    ASSERT_NE(armature, nullptr);
    // A version that is not a number falls back to 0.1, and in the same way the text "far" given
    // for the bone's x reads as 0.
    EXPECT_FLOAT_EQ(armature->dataVersion, 0.1f);
    BoneData* bone = armature->getBoneData("b");
    EXPECT_FLOAT_EQ(bone->x, 0);
    // A refused path empties the name but keeps the display, so the positions of the displays in
    // the list do not shift.
    EXPECT_EQ(bone->getDisplayData(0)->displayName, "");
    EXPECT_EQ(bone->getDisplayData(1)->displayName, "");
    const ConfigFileRecords* records = manager->getFileRecords("odd.json");
    ASSERT_NE(records, nullptr);
    // "sheet" has no extension: its plist is sheet.plist; its picture sheet.png is missing.
    EXPECT_TRUE(records->plistFiles.empty());
    write("sheet.png", readWalkerText(path("walker.png")));
    // The path already counts as loaded, so without this removal the next load would read nothing
    // and the new picture would not be noticed.
    manager->removeArmatureFileInfo("odd.json");
    load("odd.json");
    // With both halves present the sheet is recorded. "../walker.png" is still left out, as it
    // lies outside the folder.
    EXPECT_EQ(manager->getFileRecords("odd.json")->plistFiles, std::vector<std::string>{"sheet.plist"});
}

TEST_F(ArmatureFrameTest, XmlRulesAndTheFaultsItMayMeet) {
    auto* manager = ArmatureDataManager::getInstance();
    {
        // Drops reports from earlier work, because the check below compares the whole list.
        reports.clear();
        loadText("empty.xml", "no element here");
        EXPECT_EQ(reports, std::vector<std::string>{"XML error  or  XML is empty."});
    }
    // The track of "p" has key frames at 0 and 4 with x 5 and 7. Its child "c" has four frames of
    // length 2, at 0, 2, 4 and 6, so the parent's pose to subtract changes halfway through the
    // child's track.
    loadText("rules.xml", R"(<s version="1.9"><armatures><armature name="rules">
        <b name="p"/><b name="c" parent="p"/></armature></armatures>
        <animations><animation name="rules"><mov name="m" lp="0" twE="NaN">
          <b name="p"><f dr="4" x="5"/><f dr="4" x="7"/></b>
          <b name="c"><f dr="2" x="10" y="20" kX="90" kY="90" twE="2" bd="8"><colorTransform aM="50"/></f>
                      <f dr="2" bd="7"/><f dr="2" bd="3"/><f dr="2" bd="-1"/></b>
          <b name="c"><f dr="9"/></b><extra name="after"><f dr="3"/></extra>
          <b name="stray" dl="1.5"><f dr="1" quillon_x="99"/></b>
        </mov></animation>
        <animation name="nobody"><mov name="m"><b name="x"><f dr="1"/></b></mov></animation></animations>
        <TextureAtlas><SubTexture name="t" pX="10" pY="5" width="40" height="20"/>
          <SubTexture name="flat" pX="3" pY="4" width="0" height="0"/></TextureAtlas></s>)");
    MovementData* m = manager->getAnimationData("rules")->getMovement("m");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->loop);
    // The text "NaN" for the movement's easing is read as 0.
    EXPECT_EQ(m->tweenEasing, 0);
    MovementBoneData* c = m->getMovementBoneData("c");
    ASSERT_NE(c, nullptr);
    // Four frames and the closing copy; the duplicate track is skipped, the next one read.
    ASSERT_EQ(c->frameList.size(), 5);
    // The element after a skipped duplicate is a track whatever its name; the walk then goes
    // on with the tracks.
    ASSERT_NE(m->getMovementBoneData("after"), nullptr);
    EXPECT_NE(m->getMovementBoneData("stray"), nullptr);
    // 2 + 2 + 2 + 2; the length of 9 in the skipped duplicate track is not added.
    EXPECT_FLOAT_EQ(c->duration, 8);
    FrameData* first = c->getFrameData(0);
    // Relative to the parent's first frame at x 5.
    EXPECT_NEAR(first->x, 5, 1e-4);
    // The XML form's y is negated, so 20 reads as -20.
    EXPECT_NEAR(first->y, -20, 1e-4);
    // Skews are written in degrees and stored in radians, 90 becoming pi/2. The sign is kept for
    // skewX and turned round for skewY.
    EXPECT_NEAR(first->skewX, 1.5707964f, 1e-5);
    EXPECT_NEAR(first->skewY, -1.5707964f, 1e-5);
    // The frame's "twE" of 2 is stored as 3, so the written number is not simply copied.
    EXPECT_EQ(first->tweenEasing, 3);
    // Red, with no attribute of its own, is 100. The "aM" of 50 brings alpha to 227, which is 127
    // more.
    EXPECT_EQ(first->a, 227);
    EXPECT_EQ(first->r, 100);
    EXPECT_TRUE(first->useColorInfo);
    // Matched by index with the "bd" values 8, 7, 3 and -1 of the first four frames: 8 gives 770
    // and 1, 3 gives 774 and 771, and both 7 and -1 give 1 and 771.
    const uint32_t sources[] = {770, 1, 774, 1};
    const uint32_t destinations[] = {1, 771, 771, 771};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c->getFrameData(i)->blendFunc.src, sources[i]) << i;
        EXPECT_EQ(c->getFrameData(i)->blendFunc.dst, destinations[i]) << i;
    }
    // The frames at 4 and 6 are relative to the parent's second frame (x 7).
    EXPECT_NEAR(c->getFrameData(2)->x, -7, 1e-4);
    EXPECT_EQ(c->getFrameData(4)->frameID, 8);
    MovementBoneData* stray = m->getMovementBoneData("stray");
    ASSERT_NE(stray, nullptr);  // no bone of that name: read without a parent
    // The stored delay is one less than the "dl" of 1.5.
    EXPECT_FLOAT_EQ(stray->delay, 0.5f);
    EXPECT_FLOAT_EQ(stray->getFrameData(0)->x, 0);  // version 1.9 reads "x", not "quillon_x"
    ASSERT_NE(manager->getAnimationData("nobody"), nullptr);  // no armature of that name
    TextureData* t = manager->getTextureData("t");
    // Pivots are stored as fractions of the size: 10 / 40 = 0.25 across. The vertical one is
    // measured from the other edge, (20 - 5) / 20 = 0.75.
    EXPECT_FLOAT_EQ(t->pivotX, 0.25f);
    EXPECT_FLOAT_EQ(t->pivotY, 0.75f);
    EXPECT_FLOAT_EQ(t->width, 0);
    TextureData* flat = manager->getTextureData("flat");
    EXPECT_FLOAT_EQ(flat->pivotX, 0.5f);  // no size to divide by: the pivot stays centred
    EXPECT_FLOAT_EQ(flat->pivotY, 0.5f);
}

TEST_F(ArmatureFrameTest, BinaryReadsByPositionWithinEachObject) {
    auto* manager = ArmatureDataManager::getInstance();
    using Json = nlohmann::ordered_json;
    // ordered_json keeps members in the order written here, where the default nlohmann::json would
    // sort them by key. The binary form is read by position, so the order in this text is part of
    // what is tested.
    const Json doc = Json::parse(R"({
      "armature_data": [{"t": 0, "version": 0.25, "name": "pos", "bone_data": [
        {"name": "b", "x": 10, "display_data": [
          {"name": "first.png", "displayType": 0, "skin_data": [{"x": 2}]},
          {"displayType": 0, "name": "none.png"},
          {"name": "short"}]},
        {"color": {"a": 1, "r": 2, "g": 3, "b": 4}, "name": "c"}]},
        {"t": 0}],
      "content_scale": 0.5,
      "animation_data": [{"name": "pos", "mov_data": [{"name": "m", "lp": "1", "twE": 2, "sc": 3,
        "mov_bone_data": [{"name": "b", "frame_data": [{"dr": 2, "fi": 9, "x": 10, "kX": 1.2}, {}]}]}]}],
      "texture_data": [{"name": "t", "contour_data": [{"vertex": [[0, 0], [1, 0], [1]]}]}],
      "config_file_path": ["../up.png", "pic.big.png"]})");
    BinaryJsonWriter writer;
    write("pos.qwb", writer.write(doc));
    load("pos.qwb");
    ArmatureData* armature = manager->getArmatureData("pos");
    ASSERT_NE(armature, nullptr);
    // This version selects the rules checked below: old frame timing, since it is below 0.3, and
    // the colour taken from member 0, since it is below 1.1.
    EXPECT_FLOAT_EQ(armature->dataVersion, 0.25f);
    BoneData* b = armature->getBoneData("b");
    ASSERT_NE(b, nullptr);
    // "content_scale" takes effect from the point where it is read. The armatures stand before it,
    // so the bone keeps 10, while the frame's x of 10 in the animations after it becomes 5.
    EXPECT_FLOAT_EQ(b->x, 10);  // before "content_scale"
    // Member 1 must be "displayType": the second and third displays are dropped.
    ASSERT_EQ(b->displayDataList.size(), 1);
    auto* skin = dynamic_cast<SpriteDisplayData*>(b->getDisplayData(0));
    EXPECT_EQ(skin->displayName, "first.png");
    EXPECT_FLOAT_EQ(skin->skinData.x, 2);
    // A skew left out of a binary skin is 0, unlike the 1 of the JSON form.
    EXPECT_FLOAT_EQ(skin->skinData.skewX, 0);
    // Below 1.1 the colour comes from member 0, an object of four members.
    BoneData* c = armature->getBoneData("c");
    EXPECT_TRUE(c->useColorInfo);
    EXPECT_EQ(c->a, 1);
    EXPECT_EQ(c->b, 4);
    // The second armature is too short for its positions: an empty record under "".
    ASSERT_NE(manager->getArmatureData(""), nullptr);
    MovementData* m = manager->getAnimationData("pos")->getMovement("m");
    // "lp" is given as the text "1" and still reads as true.
    EXPECT_TRUE(m->loop);
    EXPECT_EQ(m->tweenEasing, 2);
    // The binary form takes "sc" without a "dr" beside it, where the JSON form would keep 1.
    EXPECT_FLOAT_EQ(m->scale, 3);
    MovementBoneData* track = m->getMovementBoneData("b");
    ASSERT_EQ(track->frameList.size(), 3);  // old timing adds the closing copy
    EXPECT_EQ(track->getFrameData(0)->frameID, 0);  // "fi" does not count below 0.3
    // The first frame starts at 0 and lasts 2, so the empty second frame starts at 2.
    EXPECT_EQ(track->getFrameData(1)->frameID, 2);
    EXPECT_FLOAT_EQ(track->getFrameData(0)->x, 5);  // after "content_scale" 0.5
    EXPECT_FLOAT_EQ(track->getFrameData(0)->skewX, 1.2f);
    const auto& vertices = manager->getTextureData("t")->getContourData(0)->vertexList;
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0], quillon::Vec2(1, 0));  // a one-member point counts y as 0
    EXPECT_EQ(vertices[2], quillon::Vec2(0, 0));
    EXPECT_FLOAT_EQ(manager->getTextureData("t")->pivotX, 0.5f);
    // Sheets: "../up.png" is refused; pic.big.png names pic.big.plist, loaded unchecked.
    EXPECT_EQ(manager->getFileRecords("pos.qwb")->plistFiles, std::vector<std::string>{"pic.big.plist"});
    manager->removeArmatureData("");

    // Damaged bytes register nothing.
    auto bytes = writer.write(doc, false);
    // Three bytes short, so the data ends before its structure does.
    bytes.resize(bytes.size() - 3);
    write("cut.qwb", bytes);
    // Must come before the load of the cut file: "pos" from the whole file is still registered and
    // would be found by the check below.
    manager->removeArmatureFileInfo("pos.qwb");
    load("cut.qwb");
    EXPECT_EQ(manager->getArmatureData("pos"), nullptr);
}

TEST_F(ArmatureFrameTest, FileRecordsAreRemovedByNameAndReadAgain) {
    auto* manager = ArmatureDataManager::getInstance();
    EXPECT_EQ(manager->getArmatureData("never"), nullptr);
    // Removing a file that was not loaded does nothing and creates no record for it.
    manager->removeArmatureFileInfo("never.json");
    EXPECT_EQ(manager->getFileRecords("never.json"), nullptr);

    auto* first = ArmatureData::create();
    auto* second = ArmatureData::create();
    // Keeps `first` alive after the manager lets it go, so that its reference count can still be
    // read.
    first->retain();
    manager->addArmatureData("twice", first, "f.json");
    manager->addArmatureData("twice", second, "f.json");
    EXPECT_EQ(manager->getArmatureData("twice"), second);
    // Gives up the references waiting in the autorelease pool before the count is read. The single
    // one left on `first` is the retain made above.
    drain();
    EXPECT_EQ(first->getReferenceCount(), 1u);  // the replaced record is released
    // The file's record lists a name once per add, duplicates included; the removal below has to
    // cope with meeting "twice" a second time.
    EXPECT_EQ(manager->getFileRecords("f.json")->armatureNames, (std::vector<std::string>{"twice", "twice"}));
    manager->removeArmatureFileInfo("f.json");
    EXPECT_EQ(manager->getArmatureData("twice"), nullptr);
    first->release();

    load("walker.json");
    const auto* frames = SpriteFrameKeeper::getInstance()->framesOf("walker.plist");
    ASSERT_NE(frames, nullptr);
    quillon::SpriteFrame* torso = quillon::SpriteFrameCache::getInstance()->getSpriteFrameByName("torso.png");
    // Taken before the sheet is added again, so that the comparison shows whether the second add
    // retained the frame once more.
    const unsigned held = torso->getReferenceCount();
    manager->addSpriteFrameFromFile("walker.plist", "walker.png", "walker.json");
    EXPECT_EQ(torso->getReferenceCount(), held);  // retained once per sheet
    // The file's record gets a second entry although the frames were not retained again. One
    // removal of the file must therefore undo both entries and still release the frames once.
    EXPECT_EQ(manager->getFileRecords("walker.json")->plistFiles.size(), 2u);
    manager->removeArmatureFileInfo("walker.json");
    EXPECT_EQ(manager->getArmatureData("walker"), nullptr);
    EXPECT_EQ(SpriteFrameKeeper::getInstance()->framesOf("walker.plist"), nullptr);
    // The removal also cleared the mark that the path was loaded, so this call reads the file
    // again.
    load("walker.json");
    EXPECT_NE(manager->getArmatureData("walker"), nullptr);
}
