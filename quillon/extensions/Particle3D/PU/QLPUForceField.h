/*
 * Keeps the settings of a force field together with the calculation that uses them. The settings
 * have defaults and can be changed at any time, but forces stay zero until initialise,
 * createForceFieldCalculationFactory or setForceFieldCalculationFactory supplies a calculation.
 * World positions are shifted by the base before the calculation sees them.
 */
#pragma once
// quillon::PUForceField: places a force-field cube in the world, owns its calculation and
// forwards setting changes to it.
#include "quillon/extensions/Particle3D/PU/QLPUForceFieldCalculationFactory.h"

NS_QL_BEGIN

class PUForceField {
public:
    enum ForceFieldType { FF_REALTIME_CALC = 0, FF_MATRIX_CALC = 1 };

    PUForceField() = default;
    // Copying is ruled out because two fields holding the same pointer would both delete the
    // calculation.
    PUForceField(const PUForceField&) = delete;
    PUForceField& operator=(const PUForceField&) = delete;
    // Virtual, so that deleting a derived field through this class also runs the derived
    // destructor.
    virtual ~PUForceField();

    // The cube centred on position.
    virtual void initialise(ForceFieldType type, const Vec3& position, unsigned int forceFieldSize,
                            unsigned short octaves, double frequency, double amplitude, double persistence,
                            const Vec3& worldSize);
    // Leaves the position base as it is, whereas the overload above derives it from the centre.
    virtual void initialise(ForceFieldType type, unsigned int forceFieldSize, unsigned short octaves,
                            double frequency, double amplitude, double persistence, const Vec3& worldSize);

    virtual unsigned short getOctaves() const { return _octaves; }
    virtual void setOctaves(unsigned short octaves);
    virtual double getFrequency() const { return _frequency; }
    virtual void setFrequency(double frequency);
    virtual double getAmplitude() const { return _amplitude; }
    virtual void setAmplitude(double amplitude);
    virtual double getPersistence() const { return _persistence; }
    virtual void setPersistence(double persistence);
    virtual unsigned int getForceFieldSize() const { return _forceFieldSize; }
    virtual void setForceFieldSize(unsigned int forceFieldSize);
    virtual Vec3 getWorldSize() const { return _worldSize; }
    virtual void setWorldSize(const Vec3& worldSize);

    const Vec3& getForceFieldPositionBase() const { return _forceFieldPositionBase; }
    void setForceFieldPositionBase(const Vec3& base) { _forceFieldPositionBase = base; }
    ForceFieldType getForceFieldType() const { return _forceFieldType; }
    void setForceFieldType(const ForceFieldType& forceFieldType);
    // Zero without a calculation.
    void determineForce(const Vec3& position, Vec3& force, float delta);

    // Only lent: the field still owns it, and the pointer dangles once another calculation is set
    // or the field is destroyed.
    PUForceFieldCalculationFactory* getForceFieldCalculationFactory() const { return _forceFieldCalculationFactory; }
    // Takes ownership; the calculation held so far is deleted.
    void setForceFieldCalculationFactory(PUForceFieldCalculationFactory* factory);
    // Returns the calculation held afterwards, which is null when the matrix type is asked of a
    // field that has none.
    PUForceFieldCalculationFactory* createForceFieldCalculationFactory(ForceFieldType type);

protected:
    unsigned short _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 1.0;
    Vec3 _worldSize = Vec3(500, 500, 500);
    unsigned int _forceFieldSize = 64;
    PUForceFieldCalculationFactory* _forceFieldCalculationFactory = nullptr;
    // The corner from which the cube extends by the world size, not its centre.
    Vec3 _forceFieldPositionBase;
    ForceFieldType _forceFieldType = FF_REALTIME_CALC;
};

NS_QL_END
