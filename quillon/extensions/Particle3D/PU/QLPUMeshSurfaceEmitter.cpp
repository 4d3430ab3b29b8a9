/*
 * Emits particles from the triangles held by a PUMeshSurfaceInfo. For each particle the emitter
 * draws a triangle, then a point and normal on it, and places the point by its own scale, the
 * system's orientation and its derived position. The distribution decides both how triangles are
 * drawn and where on them the point lies. initParticlePosition may also set the direction from the
 * normal and records this in _directionSet, so it must run before initParticleDirection.
 */
#include "quillon/extensions/Particle3D/PU/QLPUMeshSurfaceEmitter.h"

#include <algorithm>
#include <cmath>

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeHelper.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

PUMeshSurfaceInfo::PUMeshSurfaceInfo(const std::string& /*meshName*/, int distribution,
                                     const Quaternion& /*orientation*/, const Vec3& /*scale*/)
    : _distribution(distribution) {}

size_t PUMeshSurfaceInfo::getRandomTriangleIndex() const {
    const size_t count = _triangles.size();
    // 0 is also the index of a real triangle, so callers must check the triangle count first.
    if (count == 0) return 0;
    if (_distribution == MSD_HOMOGENEOUS || _distribution == MSD_HETEROGENEOUS_1) {
        // half-normal (polar method on the positive quarter): the front triangles come far more often
        float x1 = 0, x2 = 0, w = 0;
        // Draws again until the point lies inside the unit circle. The test for 0 keeps the
        // logarithm and the division below defined.
        do {
            x1 = randomUnitFloat();
            x2 = randomUnitFloat();
            w = x1 * x1 + x2 * x2;
        } while (w >= 1.0f || w == 0.0f);
        const float y = std::fabs(x1 * std::sqrt((-2.0f * std::log(w)) / w));
        // Values from 0 to 4 are spread over the indices, with larger ones cut to 4. With 101
        // triangles, y = 1 gives index 25 and y = 4 gives 100; as about 68% of the draws fall
        // below 1, the first 25 triangles get that share.
        return static_cast<size_t>(std::min(4.0f, y) * static_cast<float>(count - 1) / 4.0f);
    }
    return static_cast<size_t>(randomUnitFloat() * static_cast<float>(count - 1));
}

PUMeshSurfaceInfo::Sample PUMeshSurfaceInfo::getTriangleSampleData(size_t triangleIndex) const {
    Sample sample;
    // An index out of range gives the sample as it is constructed, and so does an unknown
    // distribution below.
    if (triangleIndex >= _triangles.size()) return sample;
    const PUMeshSurfaceTriangle triangle = _triangles[triangleIndex];
    switch (_distribution) {
        case MSD_HOMOGENEOUS:
        case MSD_HETEROGENEOUS_1:
        case MSD_HETEROGENEOUS_2: {
            float u = randomUnitFloat();
            float t = randomUnitFloat();
            // Folds points beyond the triangle's far edge back inside, keeping the spread even: u
            // = 0.8 and t = 0.6 become 0.2 and 0.4, and k is 0.4. Without it k could be negative.
            if (u + t > 1) {
                u = 1 - u;
                t = 1 - t;
            }
            const float k = 1 - u - t;
            sample.position = triangle.v1 * u + triangle.v2 * t + triangle.v3 * k;
            sample.normal = triangle.surfaceNormal;
            break;
        }
        case MSD_VERTEX: {
            const float r = randomUnitFloat();
            // Each corner gets a third of the draws: r = 0.5 gives 1.5, which picks the second
            // one.
            if (r * 3 < 1) {
                sample.position = triangle.v1;
                sample.normal = triangle.vn1;
            } else if (r * 3 < 2) {
                sample.position = triangle.v2;
                sample.normal = triangle.vn2;
            } else {
                sample.position = triangle.v3;
                sample.normal = triangle.vn3;
            }
            break;
        }
        case MSD_EDGE: {
            const float u = randomUnitFloat();
            const float t = randomUnitFloat();
            // t picks the edge, a third of the draws each, and u the point along it.
            if (t * 3 < 1) {
                sample.position = triangle.v2 + (triangle.v1 - triangle.v2) * u;
                sample.normal = triangle.en1;
            } else if (t * 3 < 2) {
                sample.position = triangle.v3 + (triangle.v2 - triangle.v3) * u;
                sample.normal = triangle.en2;
            } else {
                sample.position = triangle.v1 + (triangle.v3 - triangle.v1) * u;
                sample.normal = triangle.en3;
            }
            break;
        }
        default:
            break;
    }
    return sample;
}

PUMeshSurfaceEmitter* PUMeshSurfaceEmitter::create() {
    return createAutoreleased<PUMeshSurfaceEmitter>([](PUMeshSurfaceEmitter* e) {
        e->setEmitterType("MeshSurface");
        return true;
    });
}

PUMeshSurfaceEmitter::~PUMeshSurfaceEmitter() { delete _meshInfo; }

PUMeshSurfaceEmitter* PUMeshSurfaceEmitter::clone() {
    PUMeshSurfaceEmitter* copy = create();
    copyAttributesTo(copy);
    return copy;
}

void PUMeshSurfaceEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* mesh = static_cast<PUMeshSurfaceEmitter*>(emitter);
    // Only the settings are copied. The mesh info belongs to one emitter, which deletes it, so the
    // copy has to build its own in prepare or setMeshName.
    mesh->_meshName = _meshName;
    mesh->_distribution = _distribution;
    mesh->_orientation = _orientation;
    mesh->_scale = _scale;
}

void PUMeshSurfaceEmitter::setMeshName(const std::string& meshName, bool doBuild) {
    _meshName = meshName;
    if (doBuild) buildMeshInfo();
}

void PUMeshSurfaceEmitter::buildMeshInfo() {
    // The info receives the distribution, orientation and scale when it is built, so later changes
    // to them need another build.
    delete _meshInfo;
    _meshInfo = new PUMeshSurfaceInfo(_meshName, _distribution, _orientation, _scale);
}

void PUMeshSurfaceEmitter::prepare() {
    PUEmitter::prepare();
    // Builds afresh even if setMeshName has already done so, which picks up settings changed since
    // then.
    if (!_meshName.empty()) buildMeshInfo();
}

void PUMeshSurfaceEmitter::unPrepare() { PUEmitter::unPrepare(); }

unsigned short PUMeshSurfaceEmitter::calculateRequestedParticles(float timeElapsed) {
    if (!_meshInfo) return 0;
    return PUEmitter::calculateRequestedParticles(timeElapsed);
}

void PUMeshSurfaceEmitter::initParticlePosition(PUParticle3D* particle) {
    // Cleared for each particle, or a direction set for an earlier one would make
    // initParticleDirection skip this one.
    _directionSet = false;
    if (!_meshInfo || _meshInfo->getNumberOfTriangles() == 0) return;
    const Vec3 derived = getDerivedPosition();
    _triangleIndex = _meshInfo->getRandomTriangleIndex();
    const PUMeshSurfaceInfo::Sample sample = _meshInfo->getTriangleSampleData(_triangleIndex);
    PUParticleSystem3D* system = getOwnerSystem();
    Mat4 rotMat;
    Mat4::createRotation(system ? system->getDerivedOrientation() : Quaternion(), &rotMat);
    // The sample is scaled in mesh space, then rotated, then moved: (1, 0, 0) with scale (2, 1,
    // 1), turned 90 degrees about z and moved by (5, 0, 0), ends at (5, 2, 0).
    const Vec3 placed = derived + rotMat * Vec3(sample.position.x * _emitterScale.x, sample.position.y * _emitterScale.y,
                                                sample.position.z * _emitterScale.z);
    if (!_autoDirection) {
        particle->position = placed;
    } else if (!(sample.normal == Vec3(0, 0, 0))) {
        particle->position = placed;
        // The dynamic angle is in degrees and the factor is pi / 180, so 90 becomes about 1.571
        // radians.
        const float angle =
            PUDynamicAttributeHelper().calculate(_dynAngle, system ? system->getTimeElapsedSinceStart() : 0, 0) *
            0.017453292f;
        particle->direction = angle != 0 ? randomDeviant(sample.normal, angle, _upVector) : sample.normal;
        particle->emissionDirection = particle->direction;
        _directionSet = true;
    }
    particle->emissionPosition = particle->position;
}

void PUMeshSurfaceEmitter::initParticleDirection(PUParticle3D* particle) {
    // Keeps the direction taken from the surface normal. Without auto direction, or when the
    // normal is zero, the base class chooses it.
    if (_directionSet) return;
    PUEmitter::initParticleDirection(particle);
}

NS_QL_END
