/*
 * Converts between transform records, with skews in radians, and 2D matrices. Both directions rest
 * on the same four terms: (a, b) is where the x axis lands and (c, d) where the y axis lands.
 */
#include "quillon/editor-support/quillwork/QLTransformUtils.h"

#include <cmath>

namespace quillwork {

namespace {
constexpr float kTransformHalfPiF = 1.5707964f;

void transformUtilsTerms(const BaseData& node, float& a, float& b, float& c, float& d) {
    // With opposite skews both cosines agree and the sines differ in sign, so one pair serves all
    // four terms. A quarter turn with skewX at half pi and unit scales gives a = 0, b = -1, c = 1,
    // d = 0. The comparison is exact; a near miss takes the general branch and gives nearly the
    // same values.
    if (node.skewX == -node.skewY) {
        // A pure rotation: one sine and cosine.
        const double sine = std::sin(static_cast<double>(node.skewX));
        const double cosine = std::cos(static_cast<double>(node.skewX));
        a = static_cast<float>(node.scaleX * cosine);
        b = static_cast<float>(-node.scaleX * sine);
        c = static_cast<float>(node.scaleY * sine);
        d = static_cast<float>(node.scaleY * cosine);
    } else {
        a = static_cast<float>(node.scaleX * std::cos(static_cast<double>(node.skewY)));
        b = static_cast<float>(node.scaleX * std::sin(static_cast<double>(node.skewY)));
        c = static_cast<float>(node.scaleY * std::sin(static_cast<double>(node.skewX)));
        d = static_cast<float>(node.scaleY * std::cos(static_cast<double>(node.skewX)));
    }
}

void transformUtilsToData(float a, float b, float c, float d, float tx, float ty, BaseData& node) {
    // skewX is measured from the upright y axis: (c, d) = (0, 1) gives 0 and (1, 0) gives half pi.
    node.skewX = -(::atan2f(d, c) - kTransformHalfPiF);
    node.skewY = ::atan2f(b, a);
    // Scales come back as lengths, so they are not negative. A record with scaleX -1 and no skew
    // returns as scaleX 1 with skewY pi: the same matrix, but other numbers.
    node.scaleX = static_cast<float>(std::sqrt(static_cast<double>(a * a + b * b)));
    node.scaleY = static_cast<float>(std::sqrt(static_cast<double>(c * c + d * d)));
    node.x = tx;
    node.y = ty;
}
}  // namespace

void TransformUtils::dataToAffine(const BaseData& node, quillon::AffineTransform& affine) {
    transformUtilsTerms(node, affine.a, affine.b, affine.c, affine.d);
    affine.tx = node.x;
    affine.ty = node.y;
}

void TransformUtils::dataToMatrix(const BaseData& node, quillon::Mat4& matrix) {
    matrix.setIdentity();
    float a, b, c, d;
    transformUtilsTerms(node, a, b, c, d);
    // The matrix is stored by columns: 0 and 1 hold the x axis, 4 and 5 the y axis, 12 and 13 the
    // translation. The rest stays identity, so z is unchanged.
    matrix.m[0] = a;
    matrix.m[1] = b;
    matrix.m[4] = c;
    matrix.m[5] = d;
    matrix.m[12] = node.x;
    matrix.m[13] = node.y;
}

void TransformUtils::affineToData(const quillon::AffineTransform& affine, BaseData& node) {
    // Transforming the unit points and taking off the translation leaves the bare axis vectors.
    const quillon::Vec2 up = quillon::PointApplyAffineTransform(quillon::Vec2(0, 1), affine);
    const quillon::Vec2 right = quillon::PointApplyAffineTransform(quillon::Vec2(1, 0), affine);
    transformUtilsToData(right.x - affine.tx, right.y - affine.ty, up.x - affine.tx, up.y - affine.ty,
                affine.tx, affine.ty, node);
}

void TransformUtils::matrixToData(const quillon::Mat4& matrix, BaseData& node) {
    const quillon::Vec2 up = quillon::PointApplyTransform(quillon::Vec2(0, 1), matrix);
    const quillon::Vec2 right = quillon::PointApplyTransform(quillon::Vec2(1, 0), matrix);
    const float tx = matrix.m[12], ty = matrix.m[13];
    transformUtilsToData(right.x - tx, right.y - ty, up.x - tx, up.y - ty, tx, ty, node);
}

void TransformUtils::relativeToParent(BaseData& node, const BaseData& parent) {
    quillon::AffineTransform nodeAffine, parentAffine;
    dataToAffine(node, nodeAffine);
    dataToAffine(parent, parentAffine);
    // Undoing the parent leaves the relative part: a node at x 30 with scale 1, under an unrotated
    // parent at x 10 with scale 2, becomes x 10 with scale 0.5.
    parentAffine = quillon::AffineTransformInvert(parentAffine);
    nodeAffine = quillon::AffineTransformConcat(nodeAffine, parentAffine);
    affineToData(nodeAffine, node);
}

void TransformUtils::addTransform(BaseData& target, const BaseData& source) {
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    // Scales are summed, not multiplied, so 1 and 1 give 2. Code that wants a neutral scale has to
    // correct by 1, as Tween::play does after subtractTransform.
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void TransformUtils::subtractTransform(BaseData& target, const BaseData& source) {
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

}  // namespace quillwork
