#pragma once
// quillon::TextureCube: a GL cube map made from six image files (+x, -x, +y, -y, +z, -z).
// Faces must be RGB888 or RGBA8888 images of one square size; anything else refuses the cube.
#include <string>
#include <vector>

#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

class TextureCube : public Texture2D {
public:
    // Null when a face is missing, does not decode, or has another layout or size.
    static TextureCube* create(const std::string& positive_x, const std::string& negative_x,
                               const std::string& positive_y, const std::string& negative_y,
                               const std::string& positive_z, const std::string& negative_z);
    TextureCube();
    ~TextureCube() override;

    bool init(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
              const std::string& negative_y, const std::string& positive_z, const std::string& negative_z);
    void setTexParameters(const TexParams& params);

private:
    std::vector<std::string> _imgPath;
};

NS_QL_END
