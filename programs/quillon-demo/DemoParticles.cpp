#include "DemoParticles.h"

#include <cmath>
#include <vector>

#include "phone/graphics/Image.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUBeamRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DQuadRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUPointEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrailRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereSurfaceEmitter.h"

using namespace quillon;

namespace {

PUDynamicAttribute* fixedDemoValue(float value) {
    auto* attribute = new PUDynamicAttributeFixed();
    attribute->setValue(value);
    return attribute;
}

PUDynamicAttribute* randomDemoValue(float min, float max) {
    auto* attribute = new PUDynamicAttributeRandom();
    attribute->setMin(min);
    attribute->setMax(max);
    return attribute;
}

// A soft round spot, white with alpha falling off to the edge.
void writeSpotTexture(const std::string& path) {
    const int n = 32;
    std::vector<unsigned char> px(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float a = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
            unsigned char* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(255 * a * a);
        }
    }
    phone::Image::fromRGBA(n, n, px.data())->writeToFile(path);
}

PUParticleSystem3D* makeTechnique(unsigned quota, const char* name) {
    PUParticleSystem3D* technique = PUParticleSystem3D::create();
    technique->setName(name);
    technique->setParticleQuota(quota);
    return technique;
}

// The fire: billboards rising from a small box, added on each other, warm colours.
PUParticleSystem3D* makeFire(const std::string& spot) {
    PUParticleSystem3D* fire = makeTechnique(300, "fire");
    fire->setDefaultWidth(0.6f);
    fire->setDefaultHeight(0.6f);
    fire->setBlendFunc(BlendFunc::ADDITIVE);
    QLPUBoxEmitter* box = PUBoxEmitter::create();
    fire->addEmitter(box);
    box->setPosition(Vec3(-2.4f, -1.2f, 0));
    box->setBoxWidth(0.5f);
    box->setBoxHeight(0.1f);
    box->setBoxDepth(0.5f);
    box->setDynEmissionRate(fixedDemoValue(120));
    box->setDynTotalTimeToLive(randomDemoValue(0.6f, 1.3f));
    box->setDynVelocity(randomDemoValue(0.8f, 1.6f));
    box->setDynAngle(fixedDemoValue(12));
    box->setParticleDirection(Vec3(0, 1, 0));
    box->setParticleColorRangeStart(Vec4(1, 0.25f, 0.05f, 0.6f));
    box->setParticleColorRangeEnd(Vec4(1, 0.75f, 0.2f, 0.9f));
    auto* render = PUParticle3DQuadRender::create(spot);
    fire->setRender(render);
    return fire;
}

// Moves the smoke's emitter round a circle; its particles follow it (keep-local) and the ribbon
// trails behind them.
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

PUParticleSystem3D* makeSmokeTrail(Scene* scene) {
    PUParticleSystem3D* smoke = makeTechnique(4, "smoke");
    smoke->setDefaultWidth(0.25f);
    smoke->setDefaultHeight(0.25f);
    PUPointEmitter* point = PUPointEmitter::create();
    smoke->addEmitter(point);
    point->setKeepLocal(true);
    point->setDynEmissionRate(fixedDemoValue(1.5f));
    point->setDynTotalTimeToLive(fixedDemoValue(2.5f));
    point->setDynVelocity(fixedDemoValue(0.15f));
    point->setDynAngle(fixedDemoValue(40));
    auto* render = PURibbonTrailRender::create();
    render->setRandomInitialColour(false);
    render->setInitialColour(Vec4(0.75f, 0.75f, 0.8f, 0.8f));
    render->setColourChange(Vec4(0.6f, 0.6f, 0.6f, 0.8f));
    render->setMaxChainElements(30);
    render->setTrailLength(2.5f);
    render->setTrailWidth(0.18f);
    smoke->setRender(render);
    scene->addChild(EmitterOrbit::create(point));
    return smoke;
}

// Beams from the system's origin to particles on a sphere, re-thrown ten times a second.
PUParticleSystem3D* makeBeams() {
    PUParticleSystem3D* beams = makeTechnique(4, "beams");
    beams->setDefaultWidth(0.08f);
    beams->setBlendFunc(BlendFunc::ADDITIVE);
    PUSphereSurfaceEmitter* sphere = PUSphereSurfaceEmitter::create();
    beams->addEmitter(sphere);
    sphere->setRadius(1.4f);
    sphere->setPosition(Vec3(0, 0.3f, 0));
    sphere->setDynEmissionRate(fixedDemoValue(3));
    sphere->setDynTotalTimeToLive(fixedDemoValue(1.2f));
    sphere->setDynVelocity(fixedDemoValue(0));
    sphere->setParticleColor(Vec4(0.4f, 0.8f, 1, 1));
    auto* render = PUBeamRender::create();
    render->setUseVertexColours(true);
    render->setDeviation(0.25f);
    render->setNumberOfSegments(3);
    render->setMaxChainElements(16);
    beams->setRender(render);
    return beams;
}

}  // namespace

Scene* makeParticleDemoScene(const Size& size, const std::string& folder) {
    srand(11);
    RandomHelper::getEngine().seed(11);
    const std::string spot = folder + "/demo-spot.png";
    writeSpotTexture(spot);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(12, 14, 24, 255)));
    Camera* camera = Camera::createPerspective(45, size.width / size.height, 0.1f, 100);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setDepth(1);
    camera->setPosition3D(Vec3(0, 0.4f, 7));
    camera->lookAt(Vec3(0, 0, 0));
    scene->addChild(camera);

    // One effect node holding the three techniques, as a script would make it.
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    effect->setName("demo");
    effect->addChild(makeFire(spot));
    effect->addChild(makeSmokeTrail(scene));
    effect->addChild(makeBeams());
    effect->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1), true);
    scene->addChild(effect);
    effect->startParticleSystem();
    return scene;
}
