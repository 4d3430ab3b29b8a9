#pragma once
// The layout managers: each places the children of a layout once, in one pass, and keeps no
// state between passes (a layout makes a fresh one per pass). They set positions from each
// child's current layout parameter and never change sizes. Engine thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/base/QLVector.h"

namespace quillon::ui {

class LayoutProtocol;
class RelativeLayoutParameter;
class Widget;

class LayoutManager : public Ref {
public:
    ~LayoutManager() override = default;
    virtual void doLayout(LayoutProtocol* layout) = 0;
};

// Stacks children with a linear parameter from the top down; others take no space.
class LinearVerticalLayoutManager : public LayoutManager {
public:
    static LinearVerticalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;

protected:
    friend struct quillon::CreateAccess;
    LinearVerticalLayoutManager() = default;
    bool init() { return true; }
};

// Lines children with a linear parameter up from the left.
class LinearHorizontalLayoutManager : public LayoutManager {
public:
    static LinearHorizontalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;

protected:
    friend struct quillon::CreateAccess;
    LinearHorizontalLayoutManager() = default;
    bool init() { return true; }
};

// Places each child with a relative parameter against the parent or a named sibling. As many
// sweeps run as there are such children; each places the children whose reference is placed.
// A child whose reference is never placed (itself, a cycle) keeps its position.
class RelativeLayoutManager : public LayoutManager {
public:
    static RelativeLayoutManager* create();
    ~RelativeLayoutManager() override;
    void doLayout(LayoutProtocol* layout) override;

protected:
    friend struct quillon::CreateAccess;
    RelativeLayoutManager() = default;
    bool init() { return true; }

    Vector<Widget*> getAllWidgets(LayoutProtocol* layout);
    Widget* getRelativeWidget(Widget* widget);
    bool calculateFinalPositionWithRelativeWidget(LayoutProtocol* layout);
    void calculateFinalPositionWithRelativeAlign();

    ssize_t _unlayoutChildCount = 0;
    Vector<Widget*> _widgetChildren;
    Widget* _widget = nullptr;  // the child being placed, not retained
    float _finalPositionX = 0;
    float _finalPositionY = 0;
    RelativeLayoutParameter* _relativeWidgetLP = nullptr;  // not retained
    // For the pass (the children are retained): the first child under each relative name, and
    // each child's parameter and reference, which no sweep changes.
    std::unordered_map<std::string, Widget*> _widgetsByName;
    struct Entry {
        RelativeLayoutParameter* parameter;
        Widget* relative;
        RelativeLayoutParameter* relativeParameter;
    };
    std::vector<Entry> _entries;
    size_t _widgetIndex = 0;
};

}  // namespace quillon::ui
