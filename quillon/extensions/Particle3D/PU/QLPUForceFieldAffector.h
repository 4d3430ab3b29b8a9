/*
 * Keeps the generation settings here as well as handing them to _forceField, so that prepare() can
 * build the field from the values stored in this class. The other members are the state of the
 * swing and a scratch vector for the force. _delta and _scaleForce have plain inline setters
 * because updatePUAffector() reads them afresh for each particle.
 */
#pragma once
// quillon::PUForceFieldAffector: pushes particles along the gradient of a noise field laid over
// a cube centred on the affector; the cube can swing along a sine path.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUForceField.h"

NS_QL_BEGIN

class PUForceFieldAffector : public PUAffector {
public:
    // The member initialisers below repeat these values as literals, so a change to a default must
    // be made in both places.
    static const PUForceField::ForceFieldType DEFAULT_FORCEFIELD_TYPE;
    static const float DEFAULT_DELTA;
    static const float DEFAULT_FORCE;
    static const unsigned short DEFAULT_OCTAVES;
    static const double DEFAULT_FREQUENCY;
    static const double DEFAULT_AMPLITUDE;
    static const double DEFAULT_PERSISTENCE;
    static const unsigned int DEFAULT_FORCEFIELDSIZE;
    static const Vec3 DEFAULT_WORLDSIZE;
    static const Vec3 DEFAULT_MOVEMENT;
    static const float DEFAULT_MOVEMENT_FREQUENCY;

    static PUForceFieldAffector* create();

    // Restarts the swing at phase zero; the recorded base position stays as prepare() left it.
    void notifyStart() override;
    // Builds the field, centred on the derived position.
    void prepare() override;
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    PUForceField::ForceFieldType getForceFieldType() const { return _forceFieldType; }
    void setForceFieldType(const PUForceField::ForceFieldType forceFieldType);
    float getDelta() const { return _delta; }
    void setDelta(float delta) { _delta = delta; }
    float getScaleForce() const { return _scaleForce; }
    void setScaleForce(float scaleForce) { _scaleForce = scaleForce; }
    unsigned short getOctaves() const { return _octaves; }
    void setOctaves(unsigned short octaves);
    double getFrequency() const { return _frequency; }
    void setFrequency(double frequency);
    double getAmplitude() const { return _amplitude; }
    void setAmplitude(double amplitude);
    double getPersistence() const { return _persistence; }
    void setPersistence(double persistence);
    unsigned int getForceFieldSize() const { return _forceFieldSize; }
    void setForceFieldSize(unsigned int forceFieldSize);
    Vec3 getWorldSize() const { return _worldSize; }
    void setWorldSize(const Vec3& worldSize);
    bool getIgnoreNegativeX() const { return _ignoreNegativeX; }
    void setIgnoreNegativeX(bool ignoreNegativeX) { _ignoreNegativeX = ignoreNegativeX; }
    bool getIgnoreNegativeY() const { return _ignoreNegativeY; }
    void setIgnoreNegativeY(bool ignoreNegativeY) { _ignoreNegativeY = ignoreNegativeY; }
    bool getIgnoreNegativeZ() const { return _ignoreNegativeZ; }
    void setIgnoreNegativeZ(bool ignoreNegativeZ) { _ignoreNegativeZ = ignoreNegativeZ; }
    float getMovementFrequency() const { return _movementFrequency; }
    void setMovementFrequency(float movementFrequency);
    const Vec3& getMovement() const { return _movement; }
    void setMovement(const Vec3& movement);
    bool isMovementSet() const { return _movementSet; }
    // While set, the setters change only this affector's fields, not the field's.
    void suppressGeneration(bool suppress) { _suppressGeneration = suppress; }
    const PUForceField& getForceField() const { return _forceField; }
    // Changes made through this reference bypass the fields here, and prepare() will pass this
    // class's own values to the field again.
    PUForceField& getForceField() { return _forceField; }

    PUForceFieldAffector() = default;

protected:
    PUForceField _forceField;
    PUForceField::ForceFieldType _forceFieldType = PUForceField::FF_REALTIME_CALC;
    float _delta = 1.0f;
    // Receives the force for the particle at hand, so one affector can't update two particles at
    // the same time.
    Vec3 _force;
    float _scaleForce = 400.0f;
    unsigned short _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 3.0;
    unsigned int _forceFieldSize = 64;
    Vec3 _worldSize = Vec3(500, 500, 500);
    bool _ignoreNegativeX = false;
    bool _ignoreNegativeY = false;
    bool _ignoreNegativeZ = false;
    Vec3 _movement = Vec3(500, 0, 0);
    // Starts false, so the default movement has no effect until setMovement() or
    // setMovementFrequency() turns it on.
    bool _movementSet = false;
    // Zero or less keeps the field where it is.
    float _movementFrequency = 5.0f;
    // Time into the current swing; it drops by one period on passing the period, so with period 5
    // a count of 5.1 becomes 0.1.
    float _movementFrequencyCount = 0.0f;
    // Offset of the last step from _basePosition, between -_movement and +_movement.
    Vec3 _displacement;
    // Set by prepare() and not changed by the swing.
    Vec3 _basePosition;
    bool _suppressGeneration = false;
};

NS_QL_END
