/*
 * Positions the children of a layout container from their layout parameters: stacked from the top,
 * lined up from the left, or set against the parent or a named sibling. The linear managers walk
 * the elements once and carry a running edge from one child to the next. The relative manager
 * collects its children, resolves each named reference, then sweeps over them until a sweep places
 * nothing or the sweep count runs out. In a sweep one method writes the raw position into shared
 * members and a second shifts it by the margins, so they must run in that order for the same
 * _widget and _widgetIndex.
 */
#include "quillon/ui/UILayoutManager.h"

#include "quillon/base/QLCreate.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UILayoutParameter.h"
#include "quillon/ui/UIWidget.h"

namespace quillon::ui {

namespace {
// Goes through the protocol rather than Widget, so a node that merely implements
// LayoutParameterProtocol can take part. A node without the protocol, without a parameter or with
// another kind of parameter gives null.
LinearLayoutParameter* layoutManagerLinearParameterOf(Node* node) {
    auto* protocol = dynamic_cast<LayoutParameterProtocol*>(node);
    return protocol ? dynamic_cast<LinearLayoutParameter*>(protocol->getLayoutParameter()) : nullptr;
}
}  // namespace

LinearVerticalLayoutManager* LinearVerticalLayoutManager::create() {
    return createAutoreleased<LinearVerticalLayoutManager>();
}

// The y axis points up, so topBoundary starts at the full height and sinks. With height 100 and a
// child 20 high, anchor 0.5, margins top 5 and bottom 3, y is 100 - 10 - 5 = 85, the child's lower
// edge is 75 and the next child starts at 72.
void LinearVerticalLayoutManager::doLayout(LayoutProtocol* layout) {
    const Size layoutSize = layout->getLayoutContentSize();
    const Vector<Node*> elements = layout->getLayoutElements();  // retained for the pass
    float topBoundary = layoutSize.height;
    for (Node* child : elements) {
        LinearLayoutParameter* parameter = layoutManagerLinearParameterOf(child);
        if (!parameter) continue;
        const Vec2 ap = child->getAnchorPoint();
        const Size cs = child->getContentSize();
        // Left-aligned by default. setPosition places the anchor point, so each formula here turns
        // a wanted edge into an anchor position.
        float finalPosX = ap.x * cs.width;
        float finalPosY = topBoundary - ((1.0f - ap.y) * cs.height);
        switch (parameter->getGravity()) {
            case LinearLayoutParameter::LinearGravity::RIGHT:
                finalPosX = layoutSize.width - ((1.0f - ap.x) * cs.width);
                break;
            case LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL:
                // With width 100 and a child 40 wide at anchor 0 this gives 50 - 20 = 30, so the
                // child spans 30 to 70.
                finalPosX = layoutSize.width / 2.0f - cs.width * (0.5f - ap.x);
                break;
            default: break;
        }
        const Margin& margin = parameter->getMargin();
        // Left and top shift the child whatever its gravity; bottom counts only in the next
        // child's start, and right is not read.
        finalPosX += margin.left;
        finalPosY -= margin.top;
        child->setPosition(finalPosX, finalPosY);
        // Taken from the position the child reports after the call, not from finalPosY, so the
        // next child follows where this one really stands.
        topBoundary = child->getPosition().y - ap.y * cs.height - margin.bottom;
    }
}

LinearHorizontalLayoutManager* LinearHorizontalLayoutManager::create() {
    return createAutoreleased<LinearHorizontalLayoutManager>();
}

// The same scheme turned sideways. A child 30 wide at anchor 0.5 with margins left 4 and right 6
// gets x = 15 + 4 = 19, its right edge is at 34 and the next child starts at 40.
void LinearHorizontalLayoutManager::doLayout(LayoutProtocol* layout) {
    const Size layoutSize = layout->getLayoutContentSize();
    const Vector<Node*> elements = layout->getLayoutElements();
    float leftBoundary = 0.0f;
    for (Node* node : elements) {
        // Needs a Widget, not just a node with a parameter, because the running edge comes from
        // getRightEdge.
        auto* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        auto* parameter = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter());
        if (!parameter) continue;
        const Vec2 ap = child->getAnchorPoint();
        const Size cs = child->getContentSize();
        float finalPosX = leftBoundary + ap.x * cs.width;
        // Top-aligned unless the gravity below says otherwise.
        float finalPosY = layoutSize.height - (1.0f - ap.y) * cs.height;
        switch (parameter->getGravity()) {
            case LinearLayoutParameter::LinearGravity::BOTTOM:
                finalPosY = ap.y * cs.height;
                break;
            case LinearLayoutParameter::LinearGravity::CENTER_VERTICAL:
                finalPosY = layoutSize.height / 2.0f - cs.height * (0.5f - ap.y);
                break;
            default: break;
        }
        const Margin& margin = parameter->getMargin();
        // The bottom margin is not read in this direction, even with BOTTOM gravity.
        finalPosX += margin.left;
        finalPosY -= margin.top;
        child->setPosition(Vec2(finalPosX, finalPosY));
        leftBoundary = child->getRightEdge() + margin.right;
    }
}

RelativeLayoutManager* RelativeLayoutManager::create() { return createAutoreleased<RelativeLayoutManager>(); }

RelativeLayoutManager::~RelativeLayoutManager() { _widgetChildren.clear(); }

// Adds to _unlayoutChildCount and _widgetsByName without clearing them, so doLayout must reset
// both before the call. The returned list fixes the order that _entries and _widgetIndex follow.
Vector<Widget*> RelativeLayoutManager::getAllWidgets(LayoutProtocol* layout) {
    Vector<Widget*> widgets;
    for (Node* node : layout->getLayoutElements()) {
        auto* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
        if (!parameter) continue;
        // The flag lives in the parameter and outlasts a pass; left set, it would make the sweeps
        // skip this child and let others line up with its old position.
        parameter->_put = false;
        ++_unlayoutChildCount;
        widgets.pushBack(child);
        // emplace leaves an existing key alone, so when two children share a name, references to
        // it go to the earlier one.
        _widgetsByName.emplace(parameter->getRelativeName(), child);
    }
    return widgets;
}

// Also hands back the reference's parameter through _relativeWidgetLP, but writes it only when a
// reference is found. The widget must carry a relative parameter, as those from getAllWidgets do.
Widget* RelativeLayoutManager::getRelativeWidget(Widget* widget) {
    auto* parameter = dynamic_cast<RelativeLayoutParameter*>(widget->getLayoutParameter());
    const std::string& relativeName = parameter->getRelativeToWidgetName();
    if (relativeName.empty()) return nullptr;
    const auto found = _widgetsByName.find(relativeName);
    if (found == _widgetsByName.end()) return nullptr;
    _relativeWidgetLP = static_cast<RelativeLayoutParameter*>(found->second->getLayoutParameter());
    return found->second;
}

// Computes the position without margins. Returns false only while the reference still waits for
// its own place; the caller then tries again in a later sweep.
bool RelativeLayoutManager::calculateFinalPositionWithRelativeWidget(LayoutProtocol* layout) {
    using Align = RelativeLayoutParameter::RelativeAlign;
    const Vec2 ap = _widget->getAnchorPoint();
    const Size cs = _widget->getContentSize();
    _finalPositionX = 0.0f;
    _finalPositionY = 0.0f;
    const Entry& entry = _entries[_widgetIndex];
    Widget* relative = entry.relative;
    _relativeWidgetLP = entry.relativeParameter;
    RelativeLayoutParameter* parameter = entry.parameter;
    const Size layoutSize = layout->getLayoutContentSize();
    const Align align = parameter->getAlign();
    const int code = static_cast<int>(align);
    // Relies on the enum numbering: 10 to 21 are the sibling alignments. Testing relative first
    // also keeps a null _relativeWidgetLP from being read. A name that matched no child does not
    // wait.
    if (code >= 10 && code <= 21 && relative && !_relativeWidgetLP->_put) return false;
    // Anchor positions for the places inside the parent. With a parent 200 wide and a child 50
    // wide at anchor 0.5, leftX is 25, centreX 100 and rightX 175.
    const float centreX = layoutSize.width * 0.5f - cs.width * (0.5f - ap.x);
    const float centreY = layoutSize.height * 0.5f - cs.height * (0.5f - ap.y);
    const float leftX = ap.x * cs.width;
    const float rightX = layoutSize.width - (1.0f - ap.x) * cs.width;
    const float topY = layoutSize.height - (1.0f - ap.y) * cs.height;
    const float bottomY = ap.y * cs.height;
    switch (align) {
        case Align::NONE:
        case Align::PARENT_TOP_LEFT: _finalPositionX = leftX; _finalPositionY = topY; break;
        case Align::PARENT_TOP_CENTER_HORIZONTAL: _finalPositionX = centreX; _finalPositionY = topY; break;
        case Align::PARENT_TOP_RIGHT: _finalPositionX = rightX; _finalPositionY = topY; break;
        case Align::PARENT_LEFT_CENTER_VERTICAL: _finalPositionX = leftX; _finalPositionY = centreY; break;
        case Align::CENTER_IN_PARENT: _finalPositionX = centreX; _finalPositionY = centreY; break;
        case Align::PARENT_RIGHT_CENTER_VERTICAL: _finalPositionX = rightX; _finalPositionY = centreY; break;
        case Align::PARENT_LEFT_BOTTOM: _finalPositionX = leftX; _finalPositionY = bottomY; break;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL: _finalPositionX = centreX; _finalPositionY = bottomY; break;
        case Align::PARENT_RIGHT_BOTTOM: _finalPositionX = rightX; _finalPositionY = bottomY; break;
        default: break;
    }
    // A sibling alignment without a reference leaves here with 0, 0, to which the margins are
    // still applied.
    if (!relative || code < 10 || code > 21) return true;
    const Size rs = relative->getContentSize();
    // These edges mean something only once the sibling has its final position, which is why an
    // unplaced one returned false above.
    const float rLeft = relative->getLeftEdge(), rRight = relative->getRightEdge();
    const float rBottom = relative->getBottomEdge(), rTop = relative->getTopEdge();
    // Sibling left edge 40 and width 60, child width 20 at anchor 0: 40 + 30 + 0 - 10 = 60, so the
    // child spans 60 to 80 around the sibling's middle at 70.
    const float alignedCentreX = rLeft + rs.width * 0.5f + ap.x * cs.width - cs.width * 0.5f;
    const float alignedCentreY = rBottom + rs.height * 0.5f + ap.y * cs.height - cs.height * 0.5f;
    switch (align) {
        // Above means the child's lower edge sits on rTop. For rLeft 40, rTop 90 and a 20 by 10
        // child at anchor 0.5, 0.5 the result is 50, 95.
        case Align::LOCATION_ABOVE_LEFTALIGN:
            _finalPositionX = rLeft + ap.x * cs.width; _finalPositionY = rTop + ap.y * cs.height; break;
        case Align::LOCATION_ABOVE_CENTER:
            _finalPositionX = alignedCentreX; _finalPositionY = rTop + ap.y * cs.height; break;
        case Align::LOCATION_ABOVE_RIGHTALIGN:
            _finalPositionX = rRight - (1.0f - ap.x) * cs.width; _finalPositionY = rTop + ap.y * cs.height; break;
        case Align::LOCATION_LEFT_OF_TOPALIGN:
            _finalPositionX = rLeft - (1.0f - ap.x) * cs.width; _finalPositionY = rTop - (1.0f - ap.y) * cs.height; break;
        case Align::LOCATION_LEFT_OF_CENTER:
            _finalPositionX = rLeft - (1.0f - ap.x) * cs.width; _finalPositionY = alignedCentreY; break;
        case Align::LOCATION_LEFT_OF_BOTTOMALIGN:
            _finalPositionX = rLeft - (1.0f - ap.x) * cs.width; _finalPositionY = rBottom + ap.y * cs.height; break;
        case Align::LOCATION_RIGHT_OF_TOPALIGN:
            _finalPositionX = rRight + ap.x * cs.width; _finalPositionY = rTop - (1.0f - ap.y) * cs.height; break;
        case Align::LOCATION_RIGHT_OF_CENTER:
            _finalPositionX = rRight + ap.x * cs.width; _finalPositionY = alignedCentreY; break;
        case Align::LOCATION_RIGHT_OF_BOTTOMALIGN:
            _finalPositionX = rRight + ap.x * cs.width; _finalPositionY = rBottom + ap.y * cs.height; break;
        case Align::LOCATION_BELOW_LEFTALIGN:
            _finalPositionX = rLeft + ap.x * cs.width; _finalPositionY = rBottom - (1.0f - ap.y) * cs.height; break;
        case Align::LOCATION_BELOW_CENTER:
            _finalPositionX = alignedCentreX; _finalPositionY = rBottom - (1.0f - ap.y) * cs.height; break;
        case Align::LOCATION_BELOW_RIGHTALIGN:
            _finalPositionX = rRight - (1.0f - ap.x) * cs.width; _finalPositionY = rBottom - (1.0f - ap.y) * cs.height; break;
        default: break;
    }
    return true;
}

// Shifts the raw position in place, so it must run exactly once after each successful calculation.
// A margin pushes the child away from the edge it is aligned with, and a centred axis takes none.
void RelativeLayoutManager::calculateFinalPositionWithRelativeAlign() {
    using Align = RelativeLayoutParameter::RelativeAlign;
    RelativeLayoutParameter* parameter = _entries[_widgetIndex].parameter;
    const Margin& m = parameter->getMargin();
    switch (parameter->getAlign()) {
        case Align::NONE:
        case Align::PARENT_TOP_LEFT: _finalPositionX += m.left; _finalPositionY -= m.top; break;
        case Align::PARENT_TOP_CENTER_HORIZONTAL: _finalPositionY -= m.top; break;
        case Align::PARENT_TOP_RIGHT: _finalPositionX -= m.right; _finalPositionY -= m.top; break;
        case Align::PARENT_LEFT_CENTER_VERTICAL: _finalPositionX += m.left; break;
        case Align::CENTER_IN_PARENT: break;
        case Align::PARENT_RIGHT_CENTER_VERTICAL: _finalPositionX -= m.right; break;
        case Align::PARENT_LEFT_BOTTOM: _finalPositionX += m.left; _finalPositionY += m.bottom; break;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL: _finalPositionY += m.bottom; break;
        case Align::PARENT_RIGHT_BOTTOM: _finalPositionX -= m.right; _finalPositionY += m.bottom; break;
        // Next to a sibling, the margin facing it becomes the gap: bottom when above, right when
        // to its left, left when to its right, top when below. The sibling's own margins are not
        // added.
        case Align::LOCATION_ABOVE_LEFTALIGN: _finalPositionX += m.left; _finalPositionY += m.bottom; break;
        case Align::LOCATION_ABOVE_CENTER: _finalPositionY += m.bottom; break;
        case Align::LOCATION_ABOVE_RIGHTALIGN: _finalPositionX -= m.right; _finalPositionY += m.bottom; break;
        case Align::LOCATION_LEFT_OF_TOPALIGN: _finalPositionX -= m.right; _finalPositionY -= m.top; break;
        case Align::LOCATION_LEFT_OF_CENTER: _finalPositionX -= m.right; break;
        case Align::LOCATION_LEFT_OF_BOTTOMALIGN: _finalPositionX -= m.right; _finalPositionY += m.bottom; break;
        case Align::LOCATION_RIGHT_OF_TOPALIGN: _finalPositionX += m.left; _finalPositionY -= m.top; break;
        case Align::LOCATION_RIGHT_OF_CENTER: _finalPositionX += m.left; break;
        case Align::LOCATION_RIGHT_OF_BOTTOMALIGN: _finalPositionX += m.left; _finalPositionY += m.bottom; break;
        case Align::LOCATION_BELOW_LEFTALIGN: _finalPositionX += m.left; _finalPositionY -= m.top; break;
        case Align::LOCATION_BELOW_CENTER: _finalPositionY -= m.top; break;
        case Align::LOCATION_BELOW_RIGHTALIGN: _finalPositionX -= m.right; _finalPositionY -= m.top; break;
        default: break;
    }
}

// Order matters for the number of sweeps. If A refers to B, B to C and C to the parent, the order
// A, B, C needs three sweeps, while C, B, A is placed in one and the next sweep ends the loop.
void RelativeLayoutManager::doLayout(LayoutProtocol* layout) {
    _unlayoutChildCount = 0;
    _widgetsByName.clear();
    _widgetChildren = getAllWidgets(layout);
    _entries.clear();
    _entries.reserve(static_cast<size_t>(_widgetChildren.size()));
    // References are resolved only after the whole list is collected, so a child can name a
    // sibling that comes later.
    for (Widget* child : _widgetChildren) {
        Entry entry{static_cast<RelativeLayoutParameter*>(child->getLayoutParameter()), nullptr, nullptr};
        _relativeWidgetLP = nullptr;
        entry.relative = getRelativeWidget(child);
        entry.relativeParameter = entry.relative ? _relativeWidgetLP : nullptr;
        _entries.push_back(entry);
    }
    while (_unlayoutChildCount > 0) {
        bool placedAny = false;
        for (_widgetIndex = 0; _widgetIndex < _entries.size(); ++_widgetIndex) {
            RelativeLayoutParameter* parameter = _entries[_widgetIndex].parameter;
            if (parameter->_put) continue;
            _widget = _widgetChildren.at(static_cast<ssize_t>(_widgetIndex));
            if (calculateFinalPositionWithRelativeWidget(layout)) {
                calculateFinalPositionWithRelativeAlign();
                _widget->setPosition(Vec2(_finalPositionX, _finalPositionY));
                // Set at once, so a later child in this same sweep can already use this one as its
                // reference.
                parameter->_put = true;
                placedAny = true;
            }
        }
        // Counts sweeps, not placed children. Each sweep that goes on has placed at least one
        // child, so this bound is enough for every child that can be placed.
        --_unlayoutChildCount;
        // A sweep that placed nothing leaves the next one nothing new to place.
        if (!placedAny) break;
    }
    // Entries and the name map hold plain pointers, so they are emptied before _widgetChildren
    // lets go of the widgets.
    _entries.clear();
    _widgetsByName.clear();
    _widgetChildren.clear();
    _widget = nullptr;
}

}  // namespace quillon::ui
