#pragma once
// How one child widget wants a layout container to place it: margins, and either a gravity
// along a line (vertical and horizontal layouts) or an alignment against the parent or a named
// sibling (relative layouts). Setters only store; the layout sees a change at its next pass.
// Engine thread only.
#include <string>

#include "quillon/base/QLRef.h"

namespace quillon::ui {

struct Margin {
    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    Margin(const Margin& other) = default;
    Margin& operator=(const Margin& other) = default;
    void setMargin(float l, float t, float r, float b) { left = l; top = t; right = r; bottom = b; }
    bool equals(const Margin& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }

    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    static const Margin ZERO;
};

class LayoutParameter : public Ref {
public:
    // Type codes, fixed by the class.
    enum class Type { NONE = 0, LINEAR = 1, RELATIVE = 2 };

    static LayoutParameter* create();
    ~LayoutParameter() override = default;

    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }
    Type getLayoutType() const { return _layoutParameterType; }

    // A new parameter of the same class with this one's values (autoreleased).
    LayoutParameter* clone();
    virtual LayoutParameter* createCloneInstance();
    // The margin from any model; the class's own fields only from a model of the same class.
    virtual void copyProperties(LayoutParameter* model);

protected:
    friend struct quillon::CreateAccess;
    LayoutParameter() = default;
    bool init() { return true; }

    Margin _margin;
    Type _layoutParameterType = Type::NONE;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    // Alignment across the line; a code of the other direction gives the manager's default.
    enum class LinearGravity {
        NONE = 0,
        LEFT = 1,
        TOP = 2,
        RIGHT = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
        CENTER_HORIZONTAL = 6,
    };

    static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity) { _linearGravity = gravity; }
    LinearGravity getGravity() const { return _linearGravity; }

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

protected:
    friend struct quillon::CreateAccess;
    LinearLayoutParameter() { _layoutParameterType = Type::LINEAR; }

    LinearGravity _linearGravity = LinearGravity::NONE;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    // 1..9 inside the parent, 10..21 next to the sibling named by relativeToWidgetName.
    enum class RelativeAlign {
        NONE = 0,
        PARENT_TOP_LEFT = 1,
        PARENT_TOP_CENTER_HORIZONTAL = 2,
        PARENT_TOP_RIGHT = 3,
        PARENT_LEFT_CENTER_VERTICAL = 4,
        CENTER_IN_PARENT = 5,
        PARENT_RIGHT_CENTER_VERTICAL = 6,
        PARENT_LEFT_BOTTOM = 7,
        PARENT_BOTTOM_CENTER_HORIZONTAL = 8,
        PARENT_RIGHT_BOTTOM = 9,
        LOCATION_ABOVE_LEFTALIGN = 10,
        LOCATION_ABOVE_CENTER = 11,
        LOCATION_ABOVE_RIGHTALIGN = 12,
        LOCATION_LEFT_OF_TOPALIGN = 13,
        LOCATION_LEFT_OF_CENTER = 14,
        LOCATION_LEFT_OF_BOTTOMALIGN = 15,
        LOCATION_RIGHT_OF_TOPALIGN = 16,
        LOCATION_RIGHT_OF_CENTER = 17,
        LOCATION_RIGHT_OF_BOTTOMALIGN = 18,
        LOCATION_BELOW_LEFTALIGN = 19,
        LOCATION_BELOW_CENTER = 20,
        LOCATION_BELOW_RIGHTALIGN = 21,
    };

    static RelativeLayoutParameter* create();

    void setAlign(RelativeAlign align) { _relativeAlign = align; }
    RelativeAlign getAlign() const { return _relativeAlign; }
    void setRelativeToWidgetName(const std::string& name) { _relativeWidgetName = name; }
    const std::string& getRelativeToWidgetName() const { return _relativeWidgetName; }
    void setRelativeName(const std::string& name) { _relativeLayoutName = name; }
    const std::string& getRelativeName() const { return _relativeLayoutName; }

    LayoutParameter* createCloneInstance() override;
    // The put flag is not copied: a clone starts unplaced.
    void copyProperties(LayoutParameter* model) override;

    // Set by the relative manager once the widget is placed in the current pass.
    bool _put = false;

protected:
    friend struct quillon::CreateAccess;
    RelativeLayoutParameter() { _layoutParameterType = Type::RELATIVE; }

    RelativeAlign _relativeAlign = RelativeAlign::NONE;
    std::string _relativeWidgetName;
    std::string _relativeLayoutName;
};

// What a layout manager asks a child for.
class LayoutParameterProtocol {
public:
    virtual ~LayoutParameterProtocol() = default;
    virtual LayoutParameter* getLayoutParameter() const = 0;
};

}  // namespace quillon::ui
