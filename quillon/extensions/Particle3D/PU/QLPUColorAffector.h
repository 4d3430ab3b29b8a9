#pragma once
// quillon::PUColorAffector: colours particles over their life from a time-to-colour map.
#include <map>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

class PUColorAffector : public PUAffector {
public:
    typedef std::map<float, Vec4> ColorMap;
    typedef std::map<float, Vec4>::iterator ColorMapIterator;
    enum ColorOperation { CAO_MULTIPLY = 0, CAO_SET = 1 };

    static const ColorOperation DEFAULT_COLOR_OPERATION;

    static PUColorAffector* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // Inserts the entry, or replaces the colour at that time.
    void addColor(float timeFraction, const Vec4& color);
    const ColorMap& getTimeAndColor() const { return _colorMap; }
    void clearColorMap();
    const ColorOperation& getColorOperation() const { return _colorOperation; }
    void setColorOperation(const ColorOperation& colorOperation) { _colorOperation = colorOperation; }

    PUColorAffector() = default;

protected:
    // The map again as two flat arrays in the same order, which every particle's lookup walks
    // instead of the map's nodes.
    void flatten();

    ColorMap _colorMap;
    std::vector<float> _times;
    std::vector<Vec4> _colors;
    ColorOperation _colorOperation = CAO_SET;
};

NS_QL_END
