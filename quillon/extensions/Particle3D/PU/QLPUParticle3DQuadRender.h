#pragma once
// quillon::PUParticle3DQuadRender: draws every visual particle as a quad (billboard) facing the
// camera or oriented by a common or per-particle direction, shifted by an origin, turned by the
// particle's z rotation and textured by its own rectangle or one cell of a texture grid.
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DEntityRender.h"

NS_QL_BEGIN

class PUParticle3DQuadRender : public PUParticle3DEntityRender {
public:
    enum Type {
        POINT = 0,
        ORIENTED_COMMON = 1,
        ORIENTED_SELF = 2,
        ORIENTED_SHAPE = 3,
        PERPENDICULAR_COMMON = 4,
        PERPENDICULAR_SELF = 5,
    };
    enum Origin {
        TOP_LEFT = 0,
        TOP_CENTER = 1,
        TOP_RIGHT = 2,
        CENTER_LEFT = 3,
        CENTER = 4,
        CENTER_RIGHT = 5,
        BOTTOM_LEFT = 6,
        BOTTOM_CENTER = 7,
        BOTTOM_RIGHT = 8,
    };
    enum RotationType {
        TEXCOORD = 0,
        VERTEX = 1,
    };

    static PUParticle3DQuadRender* create(const std::string& texFile = "");

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    PUParticle3DQuadRender* clone() override;
    void copyAttributesTo(PUParticle3DQuadRender* render);

    void setType(Type type);
    Type getType() const { return _type; }
    void setOrigin(Origin origin) { _origin = origin; }
    Origin getOrigin() const { return _origin; }
    void setRotationType(RotationType type) { _rotationType = type; }
    RotationType getRotationType() const { return _rotationType; }
    void setCommonDirection(const Vec3& dir) { _commonDirection = dir; }
    const Vec3& getCommonDirection() const { return _commonDirection; }
    void setCommonUpVector(const Vec3& up) { _commonUpVector = up; }
    const Vec3& getCommonUpVector() const { return _commonUpVector; }
    // A grid needs at least one row and one column: 0 is refused (the cell would divide by it).
    void setTextureCoordsRows(unsigned short rows);
    unsigned short getTextureCoordsRows() const { return _textureCoordsRows; }
    void setTextureCoordsColumns(unsigned short columns);
    unsigned short getTextureCoordsColumns() const { return _textureCoordsColumns; }

protected:
    PUParticle3DQuadRender();
    size_t verticesPerParticle() const override { return 4; }
    size_t indicesPerParticle() const override { return 6; }
    void originOffset(int& offsetX, int& offsetY) const;
    void selectTextureCoords(PUParticle3D* particle);
    void writeVertex(size_t index, const Vec3& pos, const Vec4& color, const Vec2& uv) {
        Vertex& v = _vertices[index];
        v.position = pos;
        v.color = color;
        v.uv = uv;
    }
    void writeTriangle(size_t index, unsigned short v0, unsigned short v1, unsigned short v2);

    Type _type = POINT;
    Origin _origin = CENTER;
    RotationType _rotationType = TEXCOORD;
    Vec3 _commonDirection = Vec3(0, 0, 1);
    Vec3 _commonUpVector = Vec3(0, 1, 0);
    unsigned short _textureCoordsRows = 1;
    unsigned short _textureCoordsColumns = 1;
    float _textureCoordsRowStep = 1.0f;
    float _textureCoordsColumnStep = 1.0f;
    size_t _quadIndicesUploaded = 0;  // quads whose (fixed) indices the index buffer holds

    friend struct CreateAccess;
};

NS_QL_END
