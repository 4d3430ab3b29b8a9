#include "DemoParticles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DemoAssets.h"
#include "phone/graphics/Image.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/platform/QLFileUtils.h"

using namespace quillon;

namespace {

// A soft round spot, its colour premultiplied by an alpha that falls off to the edge (the
// materials add it onto the scene).
void writeSpotTexture(const std::string& path) {
    const int n = 32;
    std::vector<unsigned char> px(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float a = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
            unsigned char* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = p[3] = static_cast<unsigned char>(255 * a * a);
        }
    }
    phone::Image::fromRGBA(n, n, px.data())->writeToFile(path);
}

// Moves the smoke's emitter round a circle.
class EmitterOrbit : public Node {
public:
    static EmitterOrbit* create(PUEmitter* emitter) {
        auto* orbit = new EmitterOrbit();
        orbit->_emitter = emitter;
        orbit->autorelease();
        orbit->scheduleUpdate();
        return orbit;
    }
    void update(float delta) override {
        _angle += delta * 1.6f;
        _emitter->setPosition(Vec3(2.2f + std::cos(_angle) * 1.0f, 0.4f + std::sin(_angle) * 1.0f, 0));
    }

private:
    PUEmitter* _emitter = nullptr;  // the smoke technique holds it
    float _angle = 0;
};

// Copies one file of the demo's effect scripts; false when either side fails.
bool copyParticleFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(out);
}

PUParticleSystem3D* techniqueNamed(PUParticleSystem3D* effect, const std::string& name) {
    return dynamic_cast<PUParticleSystem3D*>(effect->getChildByName(name));
}

}  // namespace

Scene* makeParticleDemoScene(const Size& size, const std::string& folder) {
    srand(11);
    RandomHelper::getEngine().seed(11);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(12, 14, 24, 255)));
    Camera* camera = Camera::createPerspective(45, size.width / size.height, 0.1f, 100);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setDepth(1);
    camera->setPosition3D(Vec3(0, 0.4f, 7));
    camera->lookAt(Vec3(0, 0, 0));
    scene->addChild(camera);

    // The effect comes from its script, with the materials and the texture beside it.
    const std::string source = std::string(ZESTREL_SOURCE_DIR) + "/resources/particles/";
    const std::string root = folder + "/particles/";
    for (const char* sub : {"scripts", "materials", "textures"}) std::filesystem::create_directories(root + sub);
    if (!copyParticleFile(source + "scripts/demo.pu", root + "scripts/demo.pu") ||
        !copyParticleFile(source + "materials/demo.material", root + "materials/demo.material"))
        fprintf(stderr, "quillon-demo: cannot copy the particle scripts\n");
    writeSpotTexture(root + "textures/demo-spot.png");
    // The material names its texture; names read from files resolve only inside the resource
    // folders, and this one is the demo's own.
    FileUtils::getInstance()->addSearchPath(folder);
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    if (!demoAsset(effect->initWithFilePath(root + "scripts/demo.pu") ? effect : nullptr, "scripts/demo.pu"))
        return scene;
    // The demo moves the smoke's emitter; its particles follow it and the ribbon trails behind.
    PUParticleSystem3D* smoke = techniqueNamed(effect, "smoke");
    if (demoAsset(smoke && !smoke->getEmitters().empty() ? smoke : nullptr, "the smoke technique"))
        scene->addChild(EmitterOrbit::create(smoke->getEmitters()[0]));
    effect->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1), true);
    scene->addChild(effect);
    effect->startParticleSystem();
    return scene;
}
