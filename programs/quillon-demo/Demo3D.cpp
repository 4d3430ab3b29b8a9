// The 3D part of the demo: a lit cube turning and a skinned figure walking on the spot, drawn by
// their own camera over the 2D scene. The models are written by the demo itself (the same
// writer the 3D tests use) into the output folder, then loaded like any model file.
#include "Demo3D.h"
#include "DemoAssets.h"

#include <vector>

#include "phone/graphics/Image.h"

#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLLight.h"
#include "quillon/3d/QLAnimate3D.h"
#include "quillon/3d/QLAnimation3D.h"
#include "quillon/3d/QLSprite3D.h"
#include "tests/quillon/3d/ModelFilesTestSupport.h"

using namespace quillon;

namespace {

// A warm cloth: stripes across, so the swinging legs show.
void writeWalkerTexture(const std::string& path) {
    std::vector<uint8_t> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &px[(y * 16 + x) * 4];
            const bool stripe = (y / 4) % 2 == 0;
            p[0] = stripe ? 240 : 200;
            p[1] = stripe ? 180 : 90;
            p[2] = stripe ? 80 : 60;
            p[3] = 255;
        }
    }
    phone::Image::fromRGBA(16, 16, px.data())->writeToFile(path);
}

// Turns its target about x and y over its duration (a quarter and a whole turn).
class Turn3D : public ActionInterval {
public:
    static Turn3D* create(float duration) {
        auto* turn = new Turn3D();
        turn->initWithDuration(duration);
        turn->autorelease();
        return turn;
    }
    Turn3D* clone() const override { return create(_duration); }
    Turn3D* reverse() const override { return create(_duration); }
    void update(float t) override {
        if (_target) _target->setRotation3D(Vec3(90 * t, 360 * t, 0));
    }
};

}  // namespace

void addModelDemo(Scene* scene, const Size& size, const std::string& folder) {
    const std::string cubePath = folder + "/demo-cube.q3b";
    const std::string walkerPath = folder + "/demo-walker.q3t";
    // Untextured: the node colours show through the lighting.
    testing::TestModel cube = testing::cubeModel();
    cube.materials[0].textures.clear();
    testing::TestModel::Mesh& mesh = cube.meshes[0];
    std::vector<float> untextured;
    for (size_t v = 0; v + 8 <= mesh.vertices.size(); v += 8) {
        untextured.insert(untextured.end(), mesh.vertices.begin() + v, mesh.vertices.begin() + v + 6);
    }
    mesh.vertices = untextured;
    mesh.attribs.pop_back();  // no texture coordinates: the lit, untextured material
    testing::TestModel walker = testing::walkerModel();
    walker.materials[0].textures[0].filename = "demo-walker.png";
    testing::writeFile(cubePath, testing::binaryBundle(cube));
    testing::writeFile(walkerPath, testing::jsonBundle(walker));
    writeWalkerTexture(folder + "/demo-walker.png");

    Camera* camera = Camera::createPerspective(40, size.width / size.height, 0.1f, 100);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setDepth(1);
    camera->setPosition3D(Vec3(0, 0.5f, 6));
    camera->lookAt(Vec3(0, 0, 0));
    scene->addChild(camera);
    scene->addChild(DirectionLight::create(Vec3(-0.4f, -0.6f, -1), Color3B(255, 240, 220)));
    scene->addChild(AmbientLight::create(Color3B(60, 60, 70)));
    const auto mask = static_cast<unsigned short>(CameraFlag::USER1);

    if (Sprite3D* cube = demoAsset(Sprite3D::create(cubePath), "the cube model")) {
        cube->setPosition3D(Vec3(-1.3f, 0, 0));
        cube->setColor(Color3B(90, 170, 255));
        cube->setCameraMask(mask);
        cube->runAction(RepeatForever::create(Turn3D::create(4)));
        scene->addChild(cube);
    }
    if (Sprite3D* walker = demoAsset(Sprite3D::create(walkerPath), "the walker model")) {
        walker->setPosition3D(Vec3(1.3f, 0.2f, 0));
        walker->setRotation3D(Vec3(0, -60, 0));
        walker->setScale(1.6f);
        walker->setColor(Color3B(255, 190, 90));
        walker->setCameraMask(mask);
        if (Animation3D* walk = demoAsset(Animation3D::create(walkerPath, "walk"), "the walker's animation")) {
            auto* action = Animate3D::create(walk);
            action->setQuality(Animate3D::Quality::HIGH);
            walker->runAction(RepeatForever::create(action));
        }
        scene->addChild(walker);
    }
}
