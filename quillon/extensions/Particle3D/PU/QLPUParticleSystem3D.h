#pragma once
// quillon::PUParticleSystem3D: the node that runs one technique of a script-defined particle
// effect (the effect itself is a system node whose children are the technique systems). It owns
// emitters, affectors, observers, behaviour templates and one render, keeps its particles in
// fixed pools, and each frame emits, moves, ages, affects, observes and expires them.
//
// Engine thread only.
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "quillon/3d/QLParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticlePool.h"

NS_QL_BEGIN

class PUAffector;
class PUBehaviour;
class PUEmitter;
class PUListener;
class PUObserver;

class PUParticleSystem3D : public ParticleSystem3D {
public:
    using ParticlePoolMap = std::map<std::string, ParticlePool>;

    // Bounds on what a script may ask for: far above any real effect (a few hundred particles),
    // low enough that preparing the pools cannot exhaust memory. The translator cuts a quota
    // above its bound, and the pools of one effect (its techniques, the techniques they emit, and
    // theirs) make at most kMaxPoolRecordsPerBuild particle records in all. A record carrying a
    // copy of an emitter counts as ten; one carrying a copy of a technique as a hundred, and ten
    // more for each emitter, affector, observer, event handler and behaviour the copy holds, with
    // the techniques nested in it. What a copy holds that grows with the script (names, a curve's
    // points: PUEmitter::heldBytes) and a render's slot (PURender::slotBytes) count as the plain
    // records their bytes would fill.
    static constexpr unsigned int kMaxParticleQuota = 50000;
    static constexpr unsigned int kMaxEmittedEmitterQuota = 5000;
    static constexpr unsigned int kMaxEmittedSystemQuota = 500;
    static constexpr size_t kMaxPoolRecordsPerBuild = 200000;

    static PUParticleSystem3D* create();
    // Resolves the script under the resource root, loads the materials beside its folder, then
    // compiles and translates it into this system.
    bool initWithFilePath(const std::string& filePath);
    bool initSystem(const std::string& filePath);

    ~PUParticleSystem3D() override;

    void update(float delta) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // A technique taken out of its parent system forgets it (the parent is not retained).
    void setParent(Node* parent) override;
    void startParticleSystem() override;
    void stopParticleSystem() override;
    void pauseParticleSystem() override;
    void resumeParticleSystem() override;
    int getAliveParticleCount() const override;
    virtual PUParticleSystem3D* clone();
    virtual void copyAttributesTo(PUParticleSystem3D* system);

    void forceStopParticleSystem();

    void addEmitter(PUEmitter* emitter);
    PUEmitter* getEmitter(const std::string& name) const;
    void removeAllEmitters();
    const std::vector<PUEmitter*>& getEmitters() const { return _emitters; }
    PUAffector* getAffector(const std::string& name) const;
    void addObserver(PUObserver* observer);
    PUObserver* getObserver(const std::string& name) const;
    void removeAllObservers();
    const std::vector<PUObserver*>& getObservers() const { return _observers; }
    void addBehaviourTemplate(PUBehaviour* behaviour);
    void removeAllBehaviourTemplates();
    const std::vector<PUBehaviour*>& getBehaviourTemplates() const { return _behaviourTemplates; }
    void addListener(PUListener* listener);
    void removeListener(PUListener* listener);
    void removeAllListeners();
    const std::vector<PUListener*>& getListeners() const { return _listeners; }

    // The visual pool (the base's plain pool is not used by this runtime).
    ParticlePool& getParticlePool() { return _visualPool; }
    const ParticlePool& getParticlePool() const { return _visualPool; }
    ParticlePoolMap& getEmittedEmitterPools() { return _emittedEmitterPools; }
    ParticlePoolMap& getEmittedSystemPools() { return _emittedSystemPools; }

    unsigned int getEmittedEmitterQuota() const { return _emittedEmitterQuota; }
    void setEmittedEmitterQuota(unsigned int quota) { _emittedEmitterQuota = quota; }
    unsigned int getEmittedSystemQuota() const { return _emittedSystemQuota; }
    void setEmittedSystemQuota(unsigned int quota) { _emittedSystemQuota = quota; }
    float getDefaultWidth() const { return _defaultWidth; }
    void setDefaultWidth(float width) { _defaultWidth = width; }
    float getDefaultHeight() const { return _defaultHeight; }
    void setDefaultHeight(float height) { _defaultHeight = height; }
    float getDefaultDepth() const { return _defaultDepth; }
    void setDefaultDepth(float depth) { _defaultDepth = depth; }
    void setMaxVelocity(float maxVelocity);
    float getMaxVelocity() const { return _maxVelocity; }
    bool isMaxVelocitySet() const { return _maxVelocitySet; }
    void setParticleSystemScaleVelocity(float scale) { _particleSystemScaleVelocity = scale; }
    float getParticleSystemScaleVelocity() const { return _particleSystemScaleVelocity; }
    void setMaterialName(const std::string& name) { _materialName = name; }
    std::string getMaterialName() const { return _materialName; }
    void setMarkedForEmission(bool marked) { _markedForEmission = marked; }
    bool isMarkedForEmission() const { return _markedForEmission; }
    PUParticleSystem3D* getParentParticleSystem() const { return _parentParticleSystem; }
    float getTimeElapsedSinceStart() const { return _timeElapsedSinceStart; }
    bool isPrepared() const { return _prepared; }
    // The slots the render was given when the pools were built: at most one a visual particle.
    size_t getRenderSlots() const { return _renderSlots; }
    // The records the pools of the effect this system heads hold against kMaxPoolRecordsPerBuild,
    // in plain records (its techniques add theirs here when they build their pools).
    size_t getEffectPoolRecords() const { return _effectPoolRecords; }
    // What one record carrying a copy of this technique counts against that bound.
    size_t copyRecordWeight() const;

    Vec3 getDerivedPosition();
    Quaternion getDerivedOrientation();
    Vec3 getDerivedScale();
    const Quaternion& getRotationOffset() const { return _rotationOffset; }
    void applyRotationOffset(Vec3& pos);
    bool applyKeepLocal(PUParticle3D* particle);

    void prepareSystem();
    void unPrepareSystem();
    void notifyRescaled(const Vec3& scl);
    void forceEmission(PUEmitter* emitter, unsigned requested);
    void updateSystem(float delta);

    // Loaded material folders are remembered for the process; tests forget them.
    static void forgetLoadedMaterialFolders();
    // The folder of material scripts that belongs to a resolved script path.
    static std::string materialFolderFor(const std::string& fullPath);

    // A render replaced on its system clears the particles' visual data it made.
    friend class PURender;

protected:
    PUParticleSystem3D();

    void emitParticles(float elapsedTime);
    void executeEmitParticles(PUEmitter* emitter, unsigned requested, float elapsedTime);
    void emitFromPool(ParticlePool& pool, PUEmitter* emitter, unsigned requested, float elapsedTime);
    void preUpdateComponents(float delta);
    void postUpdateComponents(float delta);
    void updateParticlePools(float elapsedTime);
    void processParticlePool(ParticlePool& pool, bool& firstActiveParticle, bool& firstParticle, float elapsedTime);
    bool isExpired(PUParticle3D* particle, float timeElapsed);
    void initParticleForExpiration(PUParticle3D* particle, float timeElapsed);
    void processMotion(PUParticle3D* particle, const Vec3& scale, float timeElapsed);
    void notifyEmissionListeners(PUParticle3D* particle);
    void updateRotationOffset();
    void buildPools();
    PUParticleSystem3D* effectRoot();
    void clearVisualData();
    Vector<Node*> techniqueNodes() const;

    std::vector<PUEmitter*> _emitters;
    // The emitters, observers and behaviour templates above, for the add operations' "already
    // there" test: a script with thousands of emitters would otherwise add them in square time.
    std::unordered_set<const Ref*> _components;
    std::vector<PUObserver*> _observers;
    ParticlePool _visualPool;
    ParticlePoolMap _emittedEmitterPools;
    ParticlePoolMap _emittedSystemPools;
    unsigned int _emittedEmitterQuota = 50;
    unsigned int _emittedSystemQuota = 10;
    std::vector<PUBehaviour*> _behaviourTemplates;
    std::vector<PUListener*> _listeners;
    bool _prepared = false;
    bool _poolPrepared = false;
    size_t _renderSlots = 0;
    // Kept on the system that heads an effect: what its techniques' pools took, and whether a cut
    // was told (once an effect).
    size_t _effectPoolRecords = 0;
    bool _effectCutTold = false;
    float _particleSystemScaleVelocity = 1;
    float _timeElapsedSinceStart = 0;
    Quaternion _rotationOffset;
    Vec3 _rotationCentre;
    float _defaultWidth = 50;
    float _defaultHeight = 50;
    float _defaultDepth = 50;
    float _maxVelocity = 9999;
    bool _maxVelocitySet = false;
    std::string _materialName;
    bool _markedForEmission = false;
    Vec3 _latestPositionDiff;
    Vec3 _latestPosition;
    Quaternion _latestOrientation;
    PUParticleSystem3D* _parentParticleSystem = nullptr;  // not retained

    friend struct CreateAccess;
};

NS_QL_END
