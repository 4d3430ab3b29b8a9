/*
 * Searches a widget tree, cuts UTF-8 text by character, triggers child layouts and limits cap
 * insets. The functions work independently of one another and keep no results between calls.
 */
#include "quillon/ui/UIHelper.h"

#include "quillon/2d/QLNode.h"
#include "quillon/ui/UILayoutComponent.h"
#include "quillon/ui/UIWidget.h"

namespace quillon::ui {

bool Helper::_activeLayout = true;

Widget* Helper::seekWidgetByActionTag(Widget* root, int tag) {
    if (!root) return nullptr;
    if (root->getActionTag() == tag) return root;
    for (Node* child : root->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* found = seekWidgetByActionTag(widget, tag)) return found;
        }
    }
    return nullptr;
}

// Walks the lead bytes and records the byte offsets where the wanted range starts and ends. For
// "aéb" (4 bytes) with start 1 and length 1, cStart becomes 1, cEnd moves through 0, 1 and 3, and
// the two bytes from 1 are returned.
std::string Helper::getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                             std::string::size_type length) {
    if (length == 0) return "";
    // A range running past the largest size means up to the end.
    const bool toEnd = length == std::string::npos || length > std::string::npos - start;
    std::string::size_type cStart = std::string::npos;
    std::string::size_type cEnd = std::string::npos;
    std::string::size_type index = 0;
    std::string::size_type charNumber = 0;
    const std::string::size_type size = str.size();
    while (index < size) {
        if (charNumber == start) cStart = index;
        if (toEnd || charNumber <= start + length) cEnd = index;
        const auto lead = static_cast<unsigned char>(str[index]);
        if (lead < 0x80) {
            index += 1;
        } else if ((lead & 0xE0) == 0xC0) {
            index += 2;
        } else if ((lead & 0xF0) == 0xE0) {
            index += 3;
        } else if ((lead & 0xF8) == 0xF0) {
            index += 4;
        } else {
            return "";
        }
        ++charNumber;
    }
    // The loop sets cEnd at the start of a character, so a range reaching the last character needs
    // the end of the text set here.
    if (toEnd || charNumber <= start + length) cEnd = index;
    if (cStart == std::string::npos || cEnd == std::string::npos) return "";
    // A last character cut short pushes index past the text, since its length comes from the lead
    // byte alone.
    if (cEnd > size) cEnd = size;
    if (cEnd <= cStart) return "";
    return str.substr(cStart, cEnd - cStart);
}

void Helper::doLayout(Node* rootNode) {
    if (!_activeLayout || !rootNode) return;
    for (Node* node : rootNode->getChildren()) {
        auto* component = dynamic_cast<LayoutComponent*>(node->getComponent(LayoutComponent::COMPONENT_NAME));
        if (component && node->getParent()) component->refreshLayout();
    }
}

Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    float x = capInsets.origin.x, y = capInsets.origin.y;
    float width = capInsets.size.width, height = capInsets.size.height;
    // The axes are handled separately. Insets 20 wide on a texture 10 wide give x 5 and width 1,
    // while a height that fits keeps its y.
    if (textureSize.width < width) {
        x = textureSize.width / 2.0f;
        width = textureSize.width > 0 ? 1.0f : 0.0f;
    }
    if (textureSize.height < height) {
        y = textureSize.height / 2.0f;
        height = textureSize.height > 0 ? 1.0f : 0.0f;
    }
    return Rect(x, y, width, height);
}

}  // namespace quillon::ui
