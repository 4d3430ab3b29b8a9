/*
 * Runs one technique of a particle effect: it takes particles from fixed pools, ages, moves and
 * draws them, and returns them when they expire. Each frame update calls updateSystem, which
 * prepares the system if needed, emits, and then walks the pools between a pre-update and a
 * post-update of the components. Systems nest in two ways: as child nodes, which are started,
 * stopped and cloned with their parent, and as copies carried by particles, which the carrying
 * particle positions and updates. A normal stop ends emission and lets live particles run out; a
 * forced stop un-prepares the system but keeps its pools for the next start. Pool building shares
 * static counters, so two builds must nest and not run at the same time.
 */
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

#include <algorithm>
#include <set>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUAffectorManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUBehaviour.h"
#include "quillon/extensions/Particle3D/PU/QLPUCompilerHook.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitterManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUListener.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserverManager.h"
#include "quillon/extensions/Particle3D/PU/QLPURender.h"
#include "quillon/math/QLMat4.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

namespace {
// Shared by all systems in the process, so a second script from the same folder does not load its
// materials again.
std::set<std::string>& loadedMaterialFolders() {
    static std::set<std::string> folders;
    return folders;
}

// Node names of the techniques whose pools are being built, to catch techniques that emit
// themselves (directly or through each other).
std::vector<std::string>& techniquesBeingBuilt() {
    // Works as a stack: buildPools pushes its name on entry and pops it at the end, and an empty
    // stack marks the outermost build.
    static std::vector<std::string> names;
    return names;
}

// What a record carrying a copy costs against the effect's bound, in plain particle records
// (a technique's copy also counts what it holds: copyRecordWeight).
constexpr size_t kEmitterRecordWeight = 10;
constexpr size_t kTechniqueRecordWeight = 100;
constexpr size_t kComponentRecordWeight = 10;

// Plain records that `bytes` of a render's slot fill (0 for none).
size_t recordsForBytes(size_t bytes) { return (bytes + sizeof(PUParticle3D) - 1) / sizeof(PUParticle3D); }

// Particle records the effect of the outermost build under way holds, this build's included (the
// techniques it emits build their pools inside it); kept on the effect between builds.
size_t& recordsOfThisBuild() {
    static size_t records = 0;
    return records;
}

// Whether the effect has said that it cut: once is enough, each clone and technique would repeat it.
bool& cutToldInThisBuild() {
    static bool told = false;
    return told;
}

// How many of `wanted` records the build may still make, each costing `weight` plain records (a
// record that carries a copy of an emitter or of a whole technique costs more than a plain
// particle); logs the first time it cuts.
unsigned int takeRecords(unsigned int wanted, size_t weight, const std::string& technique, const char* pool) {
    size_t& used = recordsOfThisBuild();
    // The min keeps this unsigned subtraction from wrapping round to a huge allowance if the count
    // carried over is above the bound.
    const size_t left = PUParticleSystem3D::kMaxPoolRecordsPerBuild - std::min(used, PUParticleSystem3D::kMaxPoolRecordsPerBuild);
    // Rounds down to whole records: with 250 left, a weight of 100 and 5 wanted, 2 are granted.
    // The weight must not be 0.
    const unsigned int granted = static_cast<unsigned int>(std::min<size_t>(wanted, left / weight));
    if (granted < wanted && !cutToldInThisBuild()) {
        cutToldInThisBuild() = true;
        log("PUParticleSystem3D: technique \"%s\" gets %u of its %u %s: the effect already holds %zu particles",
            technique.c_str(), granted, wanted, pool, PUParticleSystem3D::kMaxPoolRecordsPerBuild);
    }
    // Charges what was granted, not what was wanted, so the 50 left over in that example can still
    // go to lighter records.
    used += granted * weight;
    return granted;
}

bool pathIsUnder(const std::string& path, const std::string& folder) {
    // Without the empty test, a zero-length compare would match, and an unknown folder would seem
    // to contain every path.
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

// The script's full path, found among the resource search paths: the user's writable folder
// is skipped, so a file placed there cannot stand in for an effect the app ships.
std::string resolveParticleScriptPath(const std::string& filePath) {
    FileUtils* files = FileUtils::getInstance();
    if (!files) return filePath;
    // An absolute path is returned as given: neither its existence nor the writable folder is
    // checked here.
    if (files->isAbsolutePath(filePath)) return filePath;
    std::string full = files->fullPathForFilename(filePath);
    const std::string writable = files->getWritablePath();
    // An empty result means the file was not found and is passed on as such. The loop below is
    // needed just when the first hit lies in the writable folder and may hide another copy further
    // down the search paths.
    if (full.empty() || !pathIsUnder(full, writable)) return full;
    for (const std::string& searchPath : files->getSearchPaths()) {
        const std::string candidate = searchPath + filePath;
        // only absolute candidates: a relative one would be looked up over the search paths again
        if (pathIsUnder(searchPath, writable) || !files->isAbsolutePath(candidate)) continue;
        if (files->isFileExist(candidate)) return candidate;
    }
    // Only the writable folder had the file, which counts as not found: initWithFilePath returns
    // false on an empty path.
    return std::string();
}
}  // namespace

// The quota is read when the pools are built, at the first prepareSystem.
PUParticleSystem3D::PUParticleSystem3D() { _particleQuota = 500; }

Vector<Node*> PUParticleSystem3D::techniqueNodes() const {
    // A retained copy: un-preparing a technique can take a ribbon's node out of these children.
    return getChildren();
}

PUParticleSystem3D* PUParticleSystem3D::create() {
    return createAutoreleased<PUParticleSystem3D>([](PUParticleSystem3D* system) { return system->init(); });
}

// The order matters: outside listeners are told first, then the child techniques lose their link
// to this system and are un-prepared while their siblings still exist, and only then are this
// system's own pools and components torn down.
PUParticleSystem3D::~PUParticleSystem3D() {
    // Listeners in other techniques hold this system without retaining it.
    const std::vector<PUListener*> listeners = _listeners;
    // Walks a copy because a listener may answer by calling removeListener, which would invalidate
    // an iterator over the member vector.
    for (PUListener* listener : listeners) listener->listenedSystemDestroyed(this);
    // A technique someone else still holds must not point at this system once it is gone.
    for (Node* child : getChildren()) {
        auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
        if (technique && technique->_parentParticleSystem == this) technique->_parentParticleSystem = nullptr;
    }
    // Slave emitters and listening handlers of the techniques deregister from their siblings
    // while all of them are still whole.
    for (Node* child : techniqueNodes()) {
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child)) technique->unPrepareSystem();
    }
    stopParticleSystem();
    unPrepareSystem();
    _visualPool.deleteAll();
    for (ParticlePoolMap* pools : {&_emittedEmitterPools, &_emittedSystemPools}) {
        for (auto& entry : *pools) {
            ParticlePool& pool = entry.second;
            // Moving the live particles to the free list first lets one walk of that list reach
            // every carried object. The release there balances the retain made in buildPools, and
            // it must come before deleteAll, which deletes the particles that hold the pointers.
            pool.releaseAll();
            for (Particle3D* particle : pool.getFreeDataList()) {
                auto* pu = static_cast<PUParticle3D*>(particle);
                QL_SAFE_RELEASE_NULL(pu->carriedObject);
            }
            pool.deleteAll();
        }
    }
    removeAllEmitters();
    removeAllObservers();
    removeAllBehaviourTemplates();
    if (_render) static_cast<PURender*>(_render)->forgetParticleSystem();
}

// Gives the "materials" folder beside the script's own folder: "fx/scripts/fire.pu" gives
// "fx/materials". A path with fewer than two slashes, such as "scripts/fire.pu", gives the plain
// relative "materials".
std::string PUParticleSystem3D::materialFolderFor(const std::string& fullPath) {
    std::string folder = "materials";
    const size_t slash = fullPath.find_last_of('/');
    if (slash != std::string::npos) {
        const std::string scriptFolder = fullPath.substr(0, slash);
        const size_t parentSlash = scriptFolder.find_last_of('/');
        if (parentSlash != std::string::npos) folder = scriptFolder.substr(0, parentSlash + 1) + "materials";
    }
    return folder;
}

// After this, the next initWithFilePath for a folder loads its materials again.
void PUParticleSystem3D::forgetLoadedMaterialFolders() { loadedMaterialFolders().clear(); }

bool PUParticleSystem3D::initWithFilePath(const std::string& filePath) {
    const std::string full = resolveParticleScriptPath(filePath);
    if (full.empty()) return false;
    const std::string folder = materialFolderFor(full);
    // The folder is recorded before its materials load, whatever comes of the loading, so it is
    // not tried again until forgetLoadedMaterialFolders is called. This has to come before
    // initSystem compiles the script, so that the materials are in the cache by then.
    if (loadedMaterialFolders().insert(folder).second)
        PUMaterialCache::getInstance()->loadMaterialsFromSearchPaths(folder);
    return initSystem(full);
}

bool PUParticleSystem3D::initSystem(const std::string& filePath) {
    return PUCompilerHook::compileParticleSystem(this, filePath);
}

// ---- components

void PUParticleSystem3D::addEmitter(PUEmitter* emitter) {
    // The set refuses a component that is already held, which would otherwise be retained and
    // updated twice. It is shared with observers and behaviour templates, so each removal has to
    // erase from it as well as from the list; if it did not, the same object could not be added
    // again.
    if (!emitter || !_components.insert(emitter).second) return;
    emitter->_particleSystem = this;
    emitter->retain();
    _emitters.push_back(emitter);
}

// Returns the first match in the order of adding, so a later emitter with the same name is hidden,
// and null if there is none.
PUEmitter* PUParticleSystem3D::getEmitter(const std::string& name) const {
    for (PUEmitter* emitter : _emitters) {
        if (emitter->getName() == name) return emitter;
    }
    return nullptr;
}

void PUParticleSystem3D::removeAllEmitters() {
    for (PUEmitter* emitter : _emitters) {
        _components.erase(emitter);
        emitter->release();
    }
    _emitters.clear();
}

PUAffector* PUParticleSystem3D::getAffector(const std::string& name) const {
    for (Particle3DAffector* affector : _affectors) {
        // The base class keeps plain affectors; this cast, like the others in this class, relies
        // on each of them being a PUAffector.
        auto* pu = static_cast<PUAffector*>(affector);
        if (pu->getName() == name) return pu;
    }
    return nullptr;
}

void PUParticleSystem3D::addObserver(PUObserver* observer) {
    if (!observer || !_components.insert(observer).second) return;
    observer->setParticleSystem(this);
    observer->retain();
    _observers.push_back(observer);
}

PUObserver* PUParticleSystem3D::getObserver(const std::string& name) const {
    for (PUObserver* observer : _observers) {
        if (observer->getName() == name) return observer;
    }
    return nullptr;
}

void PUParticleSystem3D::removeAllObservers() {
    for (PUObserver* observer : _observers) {
        _components.erase(observer);
        observer->release();
    }
    _observers.clear();
}

// Templates do not act on particles themselves: buildPools copies them into each pooled particle,
// so one added after the pools are built does not reach the existing particles.
void PUParticleSystem3D::addBehaviourTemplate(PUBehaviour* behaviour) {
    if (!behaviour || !_components.insert(behaviour).second) return;
    behaviour->setOwner(this);
    behaviour->retain();
    _behaviourTemplates.push_back(behaviour);
}

void PUParticleSystem3D::removeAllBehaviourTemplates() {
    for (PUBehaviour* behaviour : _behaviourTemplates) {
        _components.erase(behaviour);
        behaviour->release();
    }
    _behaviourTemplates.clear();
}

// A second registration is ignored, so a listener gets each event once. No reference is taken, so
// a listener has to remove itself before it is destroyed.
void PUParticleSystem3D::addListener(PUListener* listener) {
    if (!listener || std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) return;
    _listeners.push_back(listener);
}

void PUParticleSystem3D::removeListener(PUListener* listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it != _listeners.end()) _listeners.erase(it);
}

void PUParticleSystem3D::removeAllListeners() { _listeners.clear(); }

void PUParticleSystem3D::setMaxVelocity(float maxVelocity) {
    _maxVelocity = maxVelocity;
    // The flag, not a special value, marks that there is a limit: processMotion leaves speeds
    // alone until this setter has been called.
    _maxVelocitySet = true;
}

void PUParticleSystem3D::setParent(Node* parent) {
    ParticleSystem3D::setParent(parent);
    // Attaching the system to another node, or detaching it, drops the technique link;
    // startParticleSystem on the new parent system sets it again. Without this the pointer could
    // outlast the former parent.
    if (parent != _parentParticleSystem) _parentParticleSystem = nullptr;
}

// ---- transform

Vec3 PUParticleSystem3D::getDerivedPosition() {
    // A system marked for emission is placed by its carrying particle through setPosition3D and
    // setRotationQuat, so its local values are the ones in use. The same holds for the orientation
    // and scale below.
    if (_markedForEmission) return getPosition3D();
    const Mat4 world = getNodeToWorldTransform();
    // Elements 12 to 14 of the column-major matrix hold the translation.
    return Vec3(world.m[12], world.m[13], world.m[14]);
}

Quaternion PUParticleSystem3D::getDerivedOrientation() {
    if (_markedForEmission) return getRotationQuat();
    Quaternion q;
    getNodeToWorldTransform().decompose(nullptr, &q, nullptr);
    return q;
}

Vec3 PUParticleSystem3D::getDerivedScale() {
    if (_markedForEmission) return Vec3(getScaleX(), getScaleY(), getScaleZ());
    Vec3 s;
    getNodeToWorldTransform().decompose(&s, nullptr, nullptr);
    return s;
}

void PUParticleSystem3D::updateRotationOffset() {
    // A carried system turns about the position of its parent system, others about their own.
    _rotationCentre = (_markedForEmission && _parentParticleSystem) ? _parentParticleSystem->getDerivedPosition()
                                                                     : getDerivedPosition();
    Quaternion latestInverse = _latestOrientation;
    latestInverse.inverse();
    // The turn since the previous frame: from 30 to 45 degrees about one axis gives 15. It has to
    // be taken before updateSystem overwrites _latestOrientation, or it would come out as no turn
    // at all.
    _rotationOffset = getDerivedOrientation() * latestInverse;
}

void PUParticleSystem3D::applyRotationOffset(Vec3& pos) {
    Mat4 rotMat;
    Mat4::createRotation(_rotationOffset, &rotMat);
    // Moves the centre to the origin, turns, and moves back, so the particle keeps its distance
    // from the centre.
    pos = _rotationCentre + rotMat * (pos - _rotationCentre);
}

// The result tells the caller whether the matter is settled, not whether the particle moved: false
// means this system does not keep particles local, and processMotion may then ask the parent
// system. Null also counts as settled.
bool PUParticleSystem3D::applyKeepLocal(PUParticle3D* particle) {
    if (!particle) return true;
    if (!_keepLocal) return false;
    particle->position += _latestPositionDiff;
    return true;
}

// ---- preparation

PUParticleSystem3D* PUParticleSystem3D::effectRoot() {
    PUParticleSystem3D* root = this;
    while (root->_parentParticleSystem) root = root->_parentParticleSystem;
    return root;
}

size_t PUParticleSystem3D::copyRecordWeight() const {
    // One emitter, two affectors and one observer with three handlers make 4 + 3 = 7 components,
    // so 100 + 70 = 170 records, plus the held bytes rounded up to whole records.
    size_t components = _emitters.size() + _affectors.size() + _observers.size() + _behaviourTemplates.size();
    for (const PUObserver* observer : _observers) components += observer->getNumEventHandlers();
    size_t held = getName().size();
    for (const PUEmitter* emitter : _emitters) held += emitter->heldBytes();
    size_t weight = kTechniqueRecordWeight + kComponentRecordWeight * components + recordsForBytes(held);
    // a copy clones the techniques nested in it too
    for (Node* child : getChildren()) {
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child)) weight += technique->copyRecordWeight();
    }
    return weight;
}

// Runs once in a system's life, since un-preparing keeps the pools. Emitted emitters and
// techniques take their share of the bound first, then visual particles, then render slots, so an
// effect near the bound loses the later ones first.
void PUParticleSystem3D::buildPools() {
    std::vector<std::string>& building = techniquesBeingBuilt();
    // The bound holds for the whole effect: each of its techniques builds its pools on its own,
    // and a script of many techniques at their quotas would otherwise take a bound's worth each.
    PUParticleSystem3D* effect = building.empty() ? effectRoot() : nullptr;
    // Only the outermost build loads the counters. A nested build finds them already running, and
    // resetting them there would forget what the outer build has taken so far.
    if (effect) {
        recordsOfThisBuild() = effect->_effectPoolRecords;
        cutToldInThisBuild() = effect->_effectCutTold;
    }
    building.push_back(getName());
    for (PUEmitter* emitter : _emitters) {
        Ref* entity = emitter->getEmittedEntity();
        if (!entity) continue;
        if (emitter->getEmitsType() == PUParticle3D::EMITTER_PARTICLE) {
            auto* emitted = static_cast<PUEmitter*>(entity);
            // Pools are keyed by the emitted object's name, and executeEmitParticles finds them by
            // getEmitsName, so the two names have to agree. Two emitters that emit the same name
            // share one pool, and each adds its quota to it.
            ParticlePool& pool = _emittedEmitterPools[emitted->getName()];
            const size_t weight = kEmitterRecordWeight + recordsForBytes(emitted->heldBytes());
            const unsigned int quota = takeRecords(_emittedEmitterQuota, weight, getName(), "emitted emitters");
            PUParticle3D* block = pool.addFreeParticles(quota);
            for (unsigned int i = 0; i < quota; ++i) {
                PUParticle3D* particle = block + i;
                particle->particleType = PUParticle3D::EMITTER_PARTICLE;
                PUEmitter* copy = emitted->clone();
                // The particle holds a bare pointer, so this reference is what keeps the copy
                // alive for as long as the pool exists; the destructor gives it back.
                copy->retain();
                particle->carriedObject = copy;
                particle->copyBehaviours(_behaviourTemplates);
            }
        } else if (emitter->getEmitsType() == PUParticle3D::TECHNIQUE_PARTICLE) {
            auto* emitted = static_cast<PUParticleSystem3D*>(entity);
            // A technique that emits itself, or two that emit each other, would clone without end.
            if (std::find(building.begin(), building.end(), emitted->getName()) != building.end()) {
                log("PUParticleSystem3D: technique \"%s\" emits itself through \"%s\"; it emits nothing",
                    getName().c_str(), emitted->getName().c_str());
                // No pool is filled for this name, so a later emission finds nothing to acquire.
                continue;
            }
            ParticlePool& pool = _emittedSystemPools[emitted->getName()];
            const unsigned int quota =
                takeRecords(_emittedSystemQuota, emitted->copyRecordWeight(), getName(), "emitted techniques");
            PUParticle3D* block = pool.addFreeParticles(quota);
            for (unsigned int i = 0; i < quota; ++i) {
                PUParticleSystem3D* copy = emitted->clone();
                copy->retain();
                PUParticle3D* particle = block + i;
                particle->particleType = PUParticle3D::TECHNIQUE_PARTICLE;
                particle->carriedObject = copy;
                particle->copyBehaviours(_behaviourTemplates);
                // Prepared here, while the name stack and counters are still in use, so the copy's
                // pools count against the same bound and a cycle through its emitters is caught.
                copy->prepareSystem();
            }
        }
    }
    // one block: the walks go through the particles in the order of their memory
    const unsigned int visualQuota = takeRecords(_particleQuota, 1, getName(), "visual particles");
    PUParticle3D* visuals = _visualPool.addFreeParticles(visualQuota);
    for (unsigned int i = 0; i < visualQuota; ++i) visuals[i].copyBehaviours(_behaviourTemplates);
    _renderSlots = 0;
    if (auto* render = static_cast<PURender*>(_render)) {
        // More slots than visual particles would go unused, so the render's wish is capped at the
        // quota granted.
        const size_t wanted = std::min<size_t>(render->slotsFor(visualQuota), visualQuota);
        const size_t weight = recordsForBytes(render->slotBytes());
        // A weight of 0 means the slots take no memory of their own: they are granted without
        // charge, which also keeps takeRecords from dividing by 0.
        _renderSlots = weight == 0 ? wanted
                                   : takeRecords(static_cast<unsigned int>(wanted), weight, getName(), "render slots");
    }
    building.pop_back();
    if (effect) {
        // Stored on the effect so that another of its techniques, preparing later, goes on from
        // this count and does not start at 0.
        effect->_effectPoolRecords = recordsOfThisBuild();
        effect->_effectCutTold = cutToldInThisBuild();
    }
    _poolPrepared = true;
}

// Called every frame by updateSystem, but the components are prepared only on the first call after
// creation or un-preparing.
void PUParticleSystem3D::prepareSystem() {
    if (!_prepared) {
        for (PUBehaviour* behaviour : _behaviourTemplates) behaviour->prepare();
        for (PUEmitter* emitter : _emitters) emitter->prepare();
        for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->prepare();
        // After a stop and restart the pools are still there, with their particles back on the
        // free lists, so nothing is allocated again.
        if (!_poolPrepared) buildPools();
        // after the pools: the render makes the slots they gave it
        if (auto* render = static_cast<PURender*>(_render)) render->prepare();
        _prepared = true;
        _timeElapsedSinceStart = 0;
        // Starting from the current position makes the first frame's difference zero; otherwise
        // particles kept local would jump by the distance from an old position.
        _latestPosition = getDerivedPosition();
        // The parent's value replaces the technique's own at each preparation.
        if (_parentParticleSystem) _particleSystemScaleVelocity = _parentParticleSystem->getParticleSystemScaleVelocity();
    }
    // Outside the guard on purpose of effect: a change of the node's scale while the system runs
    // reaches the components in the next frame.
    if (!_emitters.empty()) notifyRescaled(getDerivedScale());
}

void PUParticleSystem3D::clearVisualData() {
    auto clearPool = [](const ParticlePool& pool) {
        // Only the pointers are dropped here; nothing is deleted through them.
        for (Particle3D* p : pool.getActiveDataList()) static_cast<PUParticle3D*>(p)->visualData = nullptr;
        for (Particle3D* p : pool.getFreeDataList()) static_cast<PUParticle3D*>(p)->visualData = nullptr;
    };
    clearPool(_visualPool);
    for (auto& entry : _emittedEmitterPools) clearPool(entry.second);
    for (auto& entry : _emittedSystemPools) clearPool(entry.second);
}

void PUParticleSystem3D::unPrepareSystem() {
    // Makes repeated calls harmless, as happens when a forced stop is followed by the destructor.
    if (!_prepared) return;
    if (auto* render = static_cast<PURender*>(_render)) render->unPrepare();
    // The render has deleted its visual data: no particle, live or free, may point at it.
    clearVisualData();
    for (PUBehaviour* behaviour : _behaviourTemplates) behaviour->unPrepare();
    for (PUEmitter* emitter : _emitters) {
        // A listening emitter (a slave) keeps itself disabled, but it must still leave the
        // listeners of its master technique.
        if (emitter->isEnabled() || dynamic_cast<PUListener*>(emitter)) emitter->unPrepare();
    }
    for (Particle3DAffector* affector : _affectors) {
        if (affector->isEnabled()) static_cast<PUAffector*>(affector)->unPrepare();
    }
    _visualPool.releaseAll();
    for (auto& entry : _emittedEmitterPools) {
        // The carried emitters have to be un-prepared before releaseAll, which empties the active
        // list this loop walks. They stay attached to their particles for later use.
        for (Particle3D* p : entry.second.getActiveDataList())
            static_cast<PUEmitter*>(static_cast<PUParticle3D*>(p)->carriedObject)->unPrepare();
        entry.second.releaseAll();
    }
    for (auto& entry : _emittedSystemPools) {
        for (Particle3D* p : entry.second.getActiveDataList())
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(p)->carriedObject)->unPrepareSystem();
        entry.second.releaseAll();
    }
    // _poolPrepared stays true, so the next prepareSystem reuses the pools.
    _prepared = false;
}

void PUParticleSystem3D::notifyRescaled(const Vec3& scl) {
    if (_render) _render->setRenderScale(scl);
    for (PUEmitter* emitter : _emitters) emitter->notifyRescaled(scl);
    for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyRescaled(scl);
    for (PUObserver* observer : _observers) observer->notifyRescaled(scl);
    // Only copies carried by live particles are told. One emitted later in this frame gets the
    // scale from the next frame's prepareSystem.
    for (auto& entry : _emittedEmitterPools) {
        for (Particle3D* p : entry.second.getActiveDataList())
            static_cast<PUEmitter*>(static_cast<PUParticle3D*>(p)->carriedObject)->notifyRescaled(scl);
    }
    for (auto& entry : _emittedSystemPools) {
        for (Particle3D* p : entry.second.getActiveDataList())
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(p)->carriedObject)->notifyRescaled(scl);
    }
}

// Counts a carrying particle as well as what is alive inside its system: 10 visual particles and
// one technique particle whose copy holds 20 give 10 + 1 + 20 = 31. A stopped system thus keeps
// running until its carried systems have run out too.
int PUParticleSystem3D::getAliveParticleCount() const {
    size_t alive = _visualPool.getActiveCount();
    for (const auto& entry : _emittedEmitterPools) alive += entry.second.getActiveCount();
    for (const auto& entry : _emittedSystemPools) {
        alive += entry.second.getActiveCount();
        for (Particle3D* p : entry.second.getActiveDataList())
            alive += static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(p)->carriedObject)
                         ->getAliveParticleCount();
    }
    return static_cast<int>(alive);
}

// ---- frame

void PUParticleSystem3D::update(float delta) {
    // A system marked for emission is driven by its carrying particle through updateSystem;
    // letting it through here as well would advance it twice in a frame.
    if (!_isEnabled || _markedForEmission) return;
    if (_state == State::Paused) return;
    // This is where a normal stop ends: once the last particle is gone, the system is unscheduled
    // and un-prepared.
    if (_state == State::Stopped && getAliveParticleCount() < 1) {
        forceStopParticleSystem();
        return;
    }
    updateSystem(delta);
}

void PUParticleSystem3D::updateSystem(float delta) {
    // Comes first because it compares the current orientation with the one stored last frame,
    // which is overwritten a few lines down.
    if (!_emitters.empty()) updateRotationOffset();
    prepareSystem();
    const Vec3 derivedPosition = getDerivedPosition();
    _latestPositionDiff = derivedPosition - _latestPosition;
    _latestPosition = derivedPosition;
    _latestOrientation = getDerivedOrientation();
    if (!_emitters.empty()) {
        // Emitting before the pools are walked lets new particles go through emitters, affectors
        // and render in the frame of their birth.
        emitParticles(delta);
        preUpdateComponents(delta);
        updateParticlePools(delta);
        postUpdateComponents(delta);
    }
    _timeElapsedSinceStart += delta;
}

void PUParticleSystem3D::emitParticles(float elapsedTime) {
    for (PUEmitter* emitter : _emitters) {
        // A marked emitter serves as a model for the copies in the pools; those emit from
        // processParticlePool, at the position of their particle.
        if (emitter->isMarkedForEmission()) continue;
        const unsigned short requested = emitter->calculateRequestedParticles(elapsedTime);
        executeEmitParticles(emitter, requested, elapsedTime);
    }
}

void PUParticleSystem3D::executeEmitParticles(PUEmitter* emitter, unsigned requested, float elapsedTime) {
    // Every way of emitting passes here, forceEmission and carried emitters included, so a stopped
    // system gains no new particles.
    if (_state == State::Stopped) return;
    switch (emitter->getEmitsType()) {
        case PUParticle3D::VISUAL_PARTICLE:
            emitFromPool(_visualPool, emitter, requested, elapsedTime);
            break;
        case PUParticle3D::EMITTER_PARTICLE:
            emitFromPool(_emittedEmitterPools[emitter->getEmitsName()], emitter, requested, elapsedTime);
            break;
        case PUParticle3D::TECHNIQUE_PARTICLE:
            emitFromPool(_emittedSystemPools[emitter->getEmitsName()], emitter, requested, elapsedTime);
            break;
        default:
            break;
    }
}

void PUParticleSystem3D::emitFromPool(ParticlePool& pool, PUEmitter* emitter, unsigned requested, float elapsedTime) {
    // Also guards the division by requested below.
    if (requested == 0) return;
    const Vec3 scale = getDerivedScale();
    Mat4 rotMat;
    Mat4::createRotation(getDerivedOrientation(), &rotMat);
    // Spreads the batch over the frame: with 0.1 s and 5 particles the step is 0.02 s, and they
    // start 0, 0.02, 0.04, 0.06 and 0.08 s along their path instead of in one clump.
    const float timePoint = elapsedTime / requested;
    float timeCounter = 0;
    for (unsigned short i = 0; i < requested; ++i) {
        auto* particle = static_cast<PUParticle3D*>(pool.acquire());
        // The pool is used up: the rest of the batch is dropped, not carried over to the next
        // frame.
        if (!particle) return;
        particle->initForEmission();
        // The emitter fills in the particle in the system's own axes and the rotation then turns
        // its directions, so affectors and listeners see them already turned. Rotating before this
        // call would be undone by what the emitter writes.
        emitter->initParticleForEmission(particle);
        particle->direction = rotMat * particle->direction;
        particle->emissionDirection = rotMat * particle->emissionDirection;
        for (Particle3DAffector* affector : _affectors) {
            if (affector->isEnabled()) static_cast<PUAffector*>(affector)->initParticleForEmission(particle);
        }
        notifyEmissionListeners(particle);
        particle->position += Vec3(particle->direction.x * scale.x, particle->direction.y * scale.y,
                                   particle->direction.z * scale.z) *
                              _particleSystemScaleVelocity * timeCounter;
        timeCounter += timePoint;
    }
}

void PUParticleSystem3D::forceEmission(PUEmitter* emitter, unsigned requested) {
    if (!_isEnabled) return;
    // With no elapsed time the whole batch starts at the emitter's positions, without the spread
    // along the path.
    executeEmitParticles(emitter, requested, 0);
}

void PUParticleSystem3D::notifyEmissionListeners(PUParticle3D* particle) {
    // Walks the member vector itself, so a listener must not add or remove listeners of this
    // system during the call.
    for (PUListener* listener : _listeners) listener->particleEmitted(this, particle);
}

void PUParticleSystem3D::preUpdateComponents(float delta) {
    for (PUEmitter* emitter : _emitters) {
        if (!emitter->isFinished()) emitter->preUpdateEmitter(delta);
    }
    for (Particle3DAffector* affector : _affectors) {
        if (affector->isEnabled()) static_cast<PUAffector*>(affector)->preUpdateAffector(delta);
    }
    for (PUObserver* observer : _observers) {
        if (observer->isEnabled()) observer->preUpdateObserver(delta);
    }
    for (auto& entry : _emittedEmitterPools) {
        for (Particle3D* p : entry.second.getActiveDataList())
            static_cast<PUEmitter*>(static_cast<PUParticle3D*>(p)->carriedObject)->preUpdateEmitter(delta);
    }
    for (auto& entry : _emittedSystemPools) {
        for (Particle3D* p : entry.second.getActiveDataList())
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(p)->carriedObject)->preUpdateComponents(delta);
    }
}

void PUParticleSystem3D::postUpdateComponents(float delta) {
    for (PUEmitter* emitter : _emitters) {
        if (emitter->isEnabled()) emitter->postUpdateEmitter(delta);
    }
    for (Particle3DAffector* affector : _affectors) {
        if (affector->isEnabled()) static_cast<PUAffector*>(affector)->postUpdateAffector(delta);
    }
    for (PUObserver* observer : _observers) {
        if (observer->isEnabled()) observer->postUpdateObserver(delta);
    }
    for (auto& entry : _emittedEmitterPools) {
        for (Particle3D* p : entry.second.getActiveDataList())
            static_cast<PUEmitter*>(static_cast<PUParticle3D*>(p)->carriedObject)->postUpdateEmitter(delta);
    }
    for (auto& entry : _emittedSystemPools) {
        for (Particle3D* p : entry.second.getActiveDataList())
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(p)->carriedObject)->postUpdateComponents(delta);
    }
}

void PUParticleSystem3D::updateParticlePools(float elapsedTime) {
    // Both flags are passed by reference through all the pools, so there is one first particle per
    // frame, not one per pool. An expired particle clears firstParticle but leaves
    // firstActiveParticle for the first one still living.
    bool firstActiveParticle = true;
    bool firstParticle = true;
    processParticlePool(_visualPool, firstActiveParticle, firstParticle, elapsedTime);
    for (auto& entry : _emittedEmitterPools)
        processParticlePool(entry.second, firstActiveParticle, firstParticle, elapsedTime);
    for (auto& entry : _emittedSystemPools)
        processParticlePool(entry.second, firstActiveParticle, firstParticle, elapsedTime);
}

bool PUParticleSystem3D::isExpired(PUParticle3D* particle, float timeElapsed) {
    // Compared before this frame's time is subtracted: with 0.05 s left and a 0.1 s frame the
    // particle expires, while one with exactly 0.1 s left lives through this frame.
    const bool expired = particle->timeToLive < timeElapsed;
    if (expired) particle->addEventFlags(PUParticle3D::PEF_EXPIRED);
    return expired;
}

void PUParticleSystem3D::initParticleForExpiration(PUParticle3D* particle, float timeElapsed) {
    if (particle->particleType == PUParticle3D::EMITTER_PARTICLE) {
        // The carried object is un-prepared but stays with the particle, ready for when the pool
        // hands it out again.
        static_cast<PUEmitter*>(particle->carriedObject)->unPrepare();
    } else if (particle->particleType == PUParticle3D::TECHNIQUE_PARTICLE) {
        static_cast<PUParticleSystem3D*>(particle->carriedObject)->unPrepareSystem();
    }
    particle->initForExpiration(timeElapsed);
    for (PUListener* listener : _listeners) listener->particleExpired(this, particle);
}

void PUParticleSystem3D::processParticlePool(ParticlePool& pool, bool& firstActiveParticle, bool& firstParticle,
                                             float elapsedTime) {
    const Vec3 scale = getDerivedScale();
    auto* render = static_cast<PURender*>(_render);
    // The pool's own cursor is used because releaseCurrent takes the current particle out of the
    // list during the walk; next() then gives its follower, so none is skipped.
    for (auto* particle = static_cast<PUParticle3D*>(pool.first()); particle;
         particle = static_cast<PUParticle3D*>(pool.next())) {
        if (isExpired(particle, elapsedTime)) {
            initParticleForExpiration(particle, elapsedTime);
            // The particle is now on the free list but still allocated, so the observers below can
            // look at it and see PEF_EXPIRED.
            pool.releaseCurrent();
        } else {
            particle->process(elapsedTime);
            for (PUEmitter* emitter : _emitters) {
                if (emitter->isEnabled() && !emitter->isMarkedForEmission()) emitter->updateEmitter(particle, elapsedTime);
            }
            for (Particle3DAffector* affector : _affectors) {
                if (affector->isEnabled())
                    static_cast<PUAffector*>(affector)->process(particle, elapsedTime, firstActiveParticle);
            }
            if (render) render->updateRender(particle, elapsedTime, firstActiveParticle);
            if (_isEnabled) {
                if (particle->particleType == PUParticle3D::EMITTER_PARTICLE) {
                    auto* carried = static_cast<PUEmitter*>(particle->carriedObject);
                    carried->setPosition(particle->position);
                    // The position is set first, so the new particles start where the carrying
                    // particle is. The visual pool has been walked by now, so visual particles
                    // emitted here get their first pass in the next frame.
                    executeEmitParticles(carried, carried->calculateRequestedParticles(elapsedTime), elapsedTime);
                } else if (particle->particleType == PUParticle3D::TECHNIQUE_PARTICLE) {
                    auto* carried = static_cast<PUParticleSystem3D*>(particle->carriedObject);
                    carried->setPosition3D(particle->position);
                    carried->setRotationQuat(particle->orientation);
                    // The carried system has to be placed before its update, which derives its
                    // movement since the last frame from that position.
                    carried->updateSystem(elapsedTime);
                }
            }
            firstActiveParticle = false;
            // Saved before the motion, so it holds where the particle was when this frame's step
            // began.
            particle->latestPosition = particle->position;
            processMotion(particle, scale, elapsedTime);
        }
        for (PUObserver* observer : _observers) {
            if (observer->isEnabled()) observer->updateObserver(particle, elapsedTime, firstParticle);
        }
        // Events last for one pass and are cleared after the observers have seen them; only the
        // expired mark is kept. Clearing PEF_EMITTED here is what lets processMotion move the
        // particle from the next frame on.
        particle->setEventFlags(particle->hasEventFlags(PUParticle3D::PEF_EXPIRED) ? uint32_t{PUParticle3D::PEF_EXPIRED} : 0u);
        particle->timeToLive -= elapsedTime;
        firstParticle = false;
    }
}

void PUParticleSystem3D::processMotion(PUParticle3D* particle, const Vec3& scale, float timeElapsed) {
    if (particle->isFrozen()) return;
    if (!particle->hasEventFlags(PUParticle3D::PEF_EMITTED)) {
        // The parent emitter is asked first, then this system, then its parent system, and the
        // first that keeps particles local ends the search. Asking further would add the movement
        // of the system twice.
        if (!particle->parentEmitter || !particle->parentEmitter->applyKeepLocal(particle)) {
            if (!applyKeepLocal(particle) && _parentParticleSystem) _parentParticleSystem->applyKeepLocal(particle);
        }
    }
    // Applies the parent's turn when the parent keeps particles local, this technique does not,
    // and its render does not turn with the system by itself; with such a render the particles
    // would be turned twice.
    if (_parentParticleSystem && _parentParticleSystem->isKeepLocal() && !_keepLocal && _render &&
        !static_cast<PURender*>(_render)->rotatesWithSystem())
        _parentParticleSystem->applyRotationOffset(particle->position);
    // A particle emitted in this frame has already been moved along its path by emitFromPool, by
    // its share of the frame.
    if (particle->hasEventFlags(PUParticle3D::PEF_EMITTED)) return;
    // Shortens the direction to the limit and keeps its heading: (0, 30, 0) with a limit of 10
    // becomes (0, 10, 0).
    if (_maxVelocitySet && particle->calculateVelocity() > _maxVelocity)
        particle->direction *= (_maxVelocity / particle->direction.length());
    // The scale works per axis: a direction of (0, 10, 0), a scale of (1, 2, 1), a velocity scale
    // of 1 and 0.1 s move the particle up by 2.
    particle->position += Vec3(particle->direction.x * scale.x, particle->direction.y * scale.y,
                               particle->direction.z * scale.z) *
                          _particleSystemScaleVelocity * timeElapsed;
}

// ---- control

void PUParticleSystem3D::startParticleSystem() {
    // Stopping first means that a running or paused system is restarted from the beginning: the
    // forced stop below returns its live particles to the pools before the components are told to
    // start.
    stopParticleSystem();
    if (_state != State::Running) {
        forceStopParticleSystem();
        if (_render) _render->notifyStart();
        for (PUObserver* observer : _observers) observer->notifyStart();
        for (PUEmitter* emitter : _emitters) emitter->notifyStart();
        for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyStart();
        // Has to follow the forced stop, which unschedules the update.
        scheduleUpdate();
        _state = State::Running;
    }
    for (Node* child : techniqueNodes()) {
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child)) {
            // Set before the child starts, because its first preparation reads the parent's
            // velocity scale and follows this link to find the effect whose particle bound it
            // shares.
            technique->_parentParticleSystem = this;
            technique->startParticleSystem();
        }
    }
}

// Only changes the state, here and in the child techniques. Live particles go on being updated and
// drawn until they expire, and update then makes the forced stop.
void PUParticleSystem3D::stopParticleSystem() {
    if (_state != State::Stopped) _state = State::Stopped;
    for (Node* child : techniqueNodes()) {
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child)) technique->stopParticleSystem();
    }
}

void PUParticleSystem3D::pauseParticleSystem() {
    // A stopped system that is still running out is not paused, so its remaining particles keep
    // moving. A paused one keeps its particles, which are still drawn, because update returns
    // early.
    if (_state == State::Running) {
        for (PUEmitter* emitter : _emitters) emitter->notifyPause();
        for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyPause();
        _state = State::Paused;
    }
    for (Node* child : techniqueNodes()) {
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child)) technique->pauseParticleSystem();
    }
}

void PUParticleSystem3D::resumeParticleSystem() {
    // Only a paused system resumes; a stopped one needs startParticleSystem.
    if (_state == State::Paused) {
        for (PUEmitter* emitter : _emitters) emitter->notifyResume();
        for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyResume();
        _state = State::Running;
    }
    for (Node* child : techniqueNodes()) {
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child)) technique->resumeParticleSystem();
    }
}

// Ends the system at once, live particles included. It leaves _state alone and does not go down to
// the child techniques; update and startParticleSystem call it with the state already at Stopped.
void PUParticleSystem3D::forceStopParticleSystem() {
    if (_render) _render->notifyStop();
    for (PUObserver* observer : _observers) observer->notifyStop();
    for (PUEmitter* emitter : _emitters) emitter->notifyStop();
    for (Particle3DAffector* affector : _affectors) static_cast<PUAffector*>(affector)->notifyStop();
    unscheduleUpdate();
    unPrepareSystem();
}

// ---- clone and draw

PUParticleSystem3D* PUParticleSystem3D::clone() {
    PUParticleSystem3D* copy = create();
    copyAttributesTo(copy);
    for (Node* child : techniqueNodes()) {
        // The recursion copies deeper levels too. The copies get their link to the new parent
        // system when that one is started.
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child)) copy->addChild(technique->clone());
    }
    return copy;
}

void PUParticleSystem3D::copyAttributesTo(PUParticleSystem3D* system) {
    if (!system || system == this) return;
    // The target is emptied first, so its components are replaced and not mixed with the copied
    // ones. Its listeners go as well, and this system's listeners are not copied, since they
    // registered with this system alone.
    system->removeAllEmitters();
    system->removeAllAffectors();
    system->removeAllObservers();
    system->removeAllBehaviourTemplates();
    system->removeAllListeners();
    system->_visualPool.deleteAll();
    system->setName(getName());
    system->_state = _state;
    if (_render) system->setRender(static_cast<PURender*>(_render)->clone());
    system->_particleQuota = _particleQuota;
    system->_blend = _blend;
    system->_keepLocal = _keepLocal;
    system->_isEnabled = _isEnabled;
    // Components are re-created by type name; one made in code without a type name is skipped.
    for (Particle3DAffector* affector : _affectors) {
        auto* pu = static_cast<PUAffector*>(affector);
        PUAffector* copy = PUAffectorManager::getInstance()->createAffector(pu->getAffectorType());
        if (!copy) continue;
        pu->copyAttributesTo(copy);
        system->addAffector(copy);
    }
    for (PUEmitter* emitter : _emitters) {
        PUEmitter* copy = PUEmitterManager::getInstance()->createEmitter(emitter->getEmitterType());
        if (!copy) continue;
        emitter->copyAttributesTo(copy);
        system->addEmitter(copy);
    }
    for (PUObserver* observer : _observers) {
        PUObserver* copy = PUObserverManager::getInstance()->createObserver(observer->getObserverType());
        if (!copy) continue;
        observer->copyAttributesTo(copy);
        system->addObserver(copy);
    }
    for (PUBehaviour* behaviour : _behaviourTemplates) system->addBehaviourTemplate(behaviour->clone());
    system->_emittedEmitterQuota = _emittedEmitterQuota;
    system->_emittedSystemQuota = _emittedSystemQuota;
    // Pools and live particles are not copied: the copy prepares its own components and fills its
    // own pools when it is first prepared.
    system->_prepared = false;
    system->_particleSystemScaleVelocity = _particleSystemScaleVelocity;
    system->_defaultWidth = _defaultWidth;
    system->_defaultHeight = _defaultHeight;
    system->_defaultDepth = _defaultDepth;
    system->_maxVelocity = _maxVelocity;
    system->_maxVelocitySet = _maxVelocitySet;
    system->_materialName = _materialName;
    // Keeps a copy carried by a particle marked like its model, so update ignores it and its local
    // transform is used.
    system->_markedForEmission = _markedForEmission;
    system->_parentParticleSystem = _parentParticleSystem;
}

void PUParticleSystem3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_isEnabled || getAliveParticleCount() == 0) return;
    if (_render) _render->render(renderer, transform, this);
    for (auto& entry : _emittedSystemPools) {
        // Carried systems are not child nodes of this one, so they have to be drawn from here,
        // with the same transform. Free particles are passed over, as their systems are not in
        // use.
        for (Particle3D* p : entry.second.getActiveDataList())
            static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(p)->carriedObject)->draw(renderer, transform, flags);
    }
}

NS_QL_END
