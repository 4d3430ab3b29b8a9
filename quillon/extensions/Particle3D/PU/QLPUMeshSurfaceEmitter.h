#pragma once
// quillon::PUMeshSurfaceEmitter: places particles on the triangles of a mesh description, inside
// a triangle, at a corner or on an edge, optionally leaving along the surface normal. The
// description here keeps only the distribution: no mesh fills its triangle list.
#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"

NS_QL_BEGIN

struct PUMeshSurfaceTriangle {
    float squareSurface = 0;  // not read by the sampling
    Vec3 surfaceNormal;
    Vec3 v1, v2, v3;
    Vec3 vn1, vn2, vn3;
    Vec3 en1, en2, en3;
};

class PUMeshSurfaceInfo {
public:
    enum Distribution {
        MSD_HOMOGENEOUS = 0,
        MSD_HETEROGENEOUS_1 = 1,
        MSD_HETEROGENEOUS_2 = 2,
        MSD_VERTEX = 3,
        MSD_EDGE = 4,
    };
    struct Sample {
        Vec3 position;
        Vec3 normal;
    };

    PUMeshSurfaceInfo(const std::string& meshName, int distribution, const Quaternion& orientation, const Vec3& scale);

    size_t getRandomTriangleIndex() const;
    Sample getTriangleSampleData(size_t triangleIndex) const;
    size_t getNumberOfTriangles() const { return _triangles.size(); }
    std::vector<PUMeshSurfaceTriangle>& triangles() { return _triangles; }

protected:
    std::vector<PUMeshSurfaceTriangle> _triangles;
    int _distribution;
};

class PUMeshSurfaceEmitter : public PUEmitter {
public:
    // Its kind name "MeshSurface" is set, so a copied system can make it again.
    static PUMeshSurfaceEmitter* create();
    ~PUMeshSurfaceEmitter() override;
    PUMeshSurfaceEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    void prepare() override;
    void unPrepare() override;
    unsigned short calculateRequestedParticles(float timeElapsed) override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;

    void setMeshName(const std::string& meshName, bool doBuild = true);
    const std::string& getMeshName() const { return _meshName; }
    void setDistribution(int distribution) { _distribution = distribution; }
    int getDistribution() const { return _distribution; }
    void setScale(const Vec3& scale) { _scale = scale; }
    const Vec3& getScale() const { return _scale; }
    void buildMeshInfo();
    PUMeshSurfaceInfo* getMeshInfo() const { return _meshInfo; }

protected:
    PUMeshSurfaceEmitter() = default;

    std::string _meshName;
    Quaternion _orientation;
    Vec3 _scale = Vec3(1, 1, 1);
    int _distribution = PUMeshSurfaceInfo::MSD_HOMOGENEOUS;
    PUMeshSurfaceInfo* _meshInfo = nullptr;  // owned
    size_t _triangleIndex = 0;
    bool _directionSet = false;

    friend struct CreateAccess;
};

NS_QL_END
