#pragma once
// Conversions between the records' transform values and 2D transforms. Engine thread only.
#include "quillon/math/QLAffineTransform.h"
#include "quillon/math/QLMat4.h"
#include "quillon/editor-support/quillwork/QLBaseData.h"

namespace quillwork {

class TransformUtils {
public:
    static void dataToAffine(const BaseData& node, quillon::AffineTransform& affine);
    static void dataToMatrix(const BaseData& node, quillon::Mat4& matrix);
    // Position, scales and skews from the transform; the other fields stay.
    static void affineToData(const quillon::AffineTransform& affine, BaseData& node);
    static void matrixToData(const quillon::Mat4& matrix, BaseData& node);
    // Rewrites `node` as its transform seen from `parent`.
    static void relativeToParent(BaseData& node, const BaseData& parent);
    // Add or subtract x, y, skews and scales one by one.
    static void addTransform(BaseData& target, const BaseData& source);
    static void subtractTransform(BaseData& target, const BaseData& source);
};

}  // namespace quillwork
