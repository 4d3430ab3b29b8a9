#pragma once
// quillon::RenderCommand: the record a drawable fills during the visit and hands to the
// renderer: its kind, global order (the list it sorts into), 3D and transparency flags and
// view depth. Commands live inside their nodes; what they point to must stay valid until the
// renderer drew the frame.
#include <cstdint>

#include "quillon/base/QLMacros.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

class RenderCommand {
public:
    enum class Type {
        UNKNOWN_COMMAND,
        QUAD_COMMAND,
        CUSTOM_COMMAND,
        BATCH_COMMAND,
        GROUP_COMMAND,
        MESH_COMMAND,
        PRIMITIVE_COMMAND,
        TRIANGLES_COMMAND,
    };
    // The visit flag of 3D drawables.
    enum { VISIT_RENDER_3D = 8 };

    // Inline for 2D commands, which a frame makes one per node; 3D ones take their view depth.
    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags) {
        _globalOrder = globalZOrder;
        if (flags & VISIT_RENDER_3D) {
            init3D(modelViewTransform);
        } else {
            _is3D = false;
            _depth = 0;
        }
    }

    Type getType() const { return _type; }
    float getGlobalOrder() const { return _globalOrder; }
    bool isTransparent() const { return _isTransparent; }
    void setTransparent(bool isTransparent) { _isTransparent = isTransparent; }
    bool isSkipBatching() const { return _skipBatching; }
    void setSkipBatching(bool value) { _skipBatching = value; }
    bool is3D() const { return _is3D; }
    void set3D(bool value) { _is3D = value; }
    float getDepth() const { return _depth; }

    virtual ~RenderCommand();

protected:
    RenderCommand();
    void init3D(const Mat4& modelViewTransform);

    Type _type = Type::UNKNOWN_COMMAND;
    float _globalOrder = 0;
    bool _isTransparent = true;
    bool _skipBatching = false;
    bool _is3D = false;
    float _depth = 0;
};

NS_QL_END
