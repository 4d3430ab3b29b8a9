/*
 * Prepares an armature's files at run time and builds the scene that plays them. The data files
 * are copied and the pictures drawn from SVG first, because the armature is then loaded by bare
 * file name through the search path. Failures in that stage are only printed, and the scene is
 * still returned. After that the walking animation drives the rest: its frame events call back
 * into the scene to add short-lived puffs.
 */
#include "DemoArmature.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "quillon/2d/QLActionInstant.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/platform/QLFileUtils.h"

using namespace quillon;

namespace {

// Reads the whole source in binary and replaces any earlier copy; a target that cannot be opened
// shows up as the failed stream state returned at the end.
bool copyArmatureFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(out);
}

}  // namespace

Scene* makeArmatureDemoScene(const Size& size, const std::string& folder) {
    const std::string source = std::string(ZESTREL_SOURCE_DIR) + "/resources/armature/";
    for (const char* name : {"walker.json", "walker.plist", "dust.plist"}) {
        if (!copyArmatureFile(source + name, folder + "/" + name)) {
            fprintf(stderr, "quillon-demo: cannot copy %s\n", name);
        }
    }
    for (const char* name : {"walker", "dust"}) {
        const std::string command = "rsvg-convert --format png --output '" + folder + "/" + name + ".png' '" +
                                    source + name + ".svg'";
        if (std::system(command.c_str()) != 0) fprintf(stderr, "quillon-demo: cannot draw %s.png\n", name);
    }
    FileUtils::getInstance()->addSearchPath(folder, true);
    quillwork::ArmatureDataManager::getInstance()->addArmatureFileInfo("walker.json");

    auto* scene = Scene::create();
    scene->addChild(LayerGradient::create(Color4B(120, 170, 220, 255), Color4B(230, 240, 250, 255)));
    // The ground's top edge is at 18; the walker is placed 4 below it and drawn in front.
    auto* ground = LayerColor::create(Color4B(90, 140, 70, 255), size.width, 18);
    scene->addChild(ground);

    quillwork::Armature* walker = quillwork::Armature::create("walker");
    if (walker == nullptr) return scene;
    walker->setPosition(-20, 18 - 4);
    scene->addChild(walker, 1);
    // At a width of 480 the walker goes from -20 to 500 in six seconds, so it starts and ends 20
    // beyond the edges.
    walker->runAction(MoveBy::create(6.0f, Vec2(size.width + 40, 0)));
    walker->getAnimation()->play("walk");
    walker->getAnimation()->setFrameEventCallFunc(
        [scene](quillwork::Bone* bone, const std::string& event, int, int) {
            if (event != "step") return;
            // The foot's place in the scene: the bone's origin through its world transform.
            const Mat4 world = bone->getNodeToWorldTransform();
            const Vec2 foot(world.m[12], world.m[13]);
            auto* puff = LayerColor::create(Color4B(255, 200, 120, 240), 16, 8);
            // Half the puff's width of 16 is taken off to centre it on the foot. Its height is
            // fixed at 12, so it straddles the ground's edge wherever the foot is.
            puff->setPosition(foot.x - 8, 12);
            scene->addChild(puff, 2);
            // Fade and rise run together, then the puff removes itself; otherwise every step would
            // leave an invisible node in the scene.
            puff->runAction(Sequence::create(Spawn::create(FadeOut::create(0.5f), MoveBy::create(0.5f, Vec2(0, 8)),
                                                           nullptr),
                                             CallFunc::create([puff] { puff->removeFromParent(); }), nullptr));
        });
    return scene;
}
