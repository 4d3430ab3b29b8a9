/*
 * Holds the box's settings together with the values derived from them. The size setters change
 * only the settings, so a new size has no effect on collisions until preUpdateAffector has run
 * again.
 */
#pragma once
// quillon::PUBoxCollider: keeps particles outside (or, with inner collision, inside) an
// axis-aligned box centred on the collider's derived position.
#include "quillon/extensions/Particle3D/PU/QLPUBaseCollider.h"

NS_QL_BEGIN

class PUBoxCollider : public PUBaseCollider {
public:
    static const float DEFAULT_WIDTH;
    static const float DEFAULT_HEIGHT;
    static const float DEFAULT_DEPTH;

    static PUBoxCollider* create();

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getWidth() const { return _width; }
    void setWidth(float width) { _width = width; }
    float getHeight() const { return _height; }
    void setHeight(float height) { _height = height; }
    float getDepth() const { return _depth; }
    void setDepth(float depth) { _depth = depth; }
    bool isInnerCollision() const { return _innerCollision; }
    void setInnerCollision(bool innerCollision) { _innerCollision = innerCollision; }

    void calculateDirectionAfterCollision(PUParticle3D* particle);
    void calculateBounds();
    bool isSmallestValue(float value, const Vec3& particlePosition);

    PUBoxCollider() = default;

protected:
    float _width = 100.0f;
    float _height = 100.0f;
    float _depth = 100.0f;
    // Face positions along the three axes, written by calculateBounds and read when the nearest
    // face is sought.
    float _xmin = 0, _xmax = 0, _ymin = 0, _ymax = 0, _zmin = 0, _zmax = 0;
    AABB _box;
    // Working value for the particle being tested, overwritten by each updatePUAffector call.
    Vec3 _predictedPosition;
    // Also the containment result that a particle on its proper side must give.
    bool _innerCollision = false;
};

NS_QL_END
