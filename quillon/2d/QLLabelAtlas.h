#pragma once
// quillon::LabelAtlas: text drawn from a character-map texture, one byte per cell. The cells
// hold the characters in code order, row by row, from a first character on; the cell of a byte
// is found by arithmetic, so no font is needed.
#include <string>

#include "quillon/2d/QLAtlasNode.h"
#include "quillon/2d/QLLabelProtocol.h"

NS_QL_BEGIN

class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    // A new, autoreleased label without an atlas: initWithString must come next.
    static LabelAtlas* create();

    // False when the texture cannot back an atlas node.
    bool initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                        int startCharMap);

    // Grows the atlas when the text is longer than the quads in use; never shrinks it.
    void setString(const std::string& label) override;
    const std::string& getString() const override { return _string; }

    void updateAtlasValues() override;
    void updateColor() override;
    std::string getDescription() const override;

protected:
    friend struct CreateAccess;
    LabelAtlas() = default;

    std::string _string;
    int _mapStartChar = 0;
};

NS_QL_END
