#pragma once
// quillon::ui::Helper: class functions shared by the widgets. Engine thread only.
#include <string>

#include "quillon/math/QLGeometry.h"

namespace quillon {
class Node;
}

namespace quillon::ui {

class Widget;

class Helper {
public:
    // Depth-first, pre-order: the root itself, then widget children (a plain node and all below
    // it is skipped). Null when nothing carries the tag or the root is null.
    static Widget* seekWidgetByActionTag(Widget* root, int tag);
    // The characters [start, start + length) of a UTF-8 text (fewer when it ends first);
    // std::string::npos as the length means up to the end. Empty for a length of 0, a start past
    // the last character, or any invalid lead byte anywhere in the text.
    static std::string getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                                std::string::size_type length);
    // Refreshes the layout component of each child of the node that has one.
    static void doLayout(Node* rootNode);
    // Insets wider (higher) than the texture shrink to one point at its middle (none for an
    // empty texture); insets that fit come back unchanged.
    static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);

private:
    static bool _activeLayout;
};

}  // namespace quillon::ui
