#pragma once
// quillwork::WidgetCallBackHandlerProtocol: a node class that adds this to its bases supplies the
// widget callbacks of the scene loaded below it, by name. The scene loader binds each widget's
// callback against the nearest such node above it.
#include <string>

#include "quillon/ui/UIWidget.h"

namespace quillwork {

class WidgetCallBackHandlerProtocol {
public:
    virtual ~WidgetCallBackHandlerProtocol() = default;

    // Each gives an empty callback for a name it does not know.
    virtual quillon::ui::Widget::WidgetTouchCallback findTouchCallback(const std::string& callBackName) {
        (void)callBackName;
        return nullptr;
    }
    virtual quillon::ui::Widget::WidgetClickCallback findClickCallback(const std::string& callBackName) {
        (void)callBackName;
        return nullptr;
    }
    virtual quillon::ui::Widget::WidgetEventCallback findEventCallback(const std::string& callBackName) {
        (void)callBackName;
        return nullptr;
    }
};

}  // namespace quillwork
