#include "quillon/ui/UIEditBox.h"

#include "quillon/base/QLCreate.h"

namespace quillon::ui {

EditBox::~EditBox() = default;

EditBox* EditBox::create() { return createAutoreleased<EditBox>(); }

std::string EditBox::getDescription() const { return "EditBox"; }

}  // namespace quillon::ui
