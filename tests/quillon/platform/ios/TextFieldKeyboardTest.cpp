// A text field on the engine's platform view: attaching it brings the view's keyboard up, and
// the keys the window hands the view (text, backspace, return) reach the field through the
// input-method dispatcher.
#include <gtest/gtest.h>

#include "phone/foundation/RunLoop.h"
#include "phone/gl/GLContext.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/Responder.h"
#include "phone/ui/TextInputTarget.h"
#include "quillon/2d/QLTextFieldTTF.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLGLViewImpl.h"

using namespace quillon;

TEST(TextFieldKeyboard, TheViewsTypedTextBackspaceAndReturnReachTheAttachedField) {
    phone::RunLoop::main().reset();
    phone::RunLoop::main().useVirtualClock(1000);
    phone::Keyboard::shared().reset();
    auto context = phone::GLContext::create();
    auto view = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 320, 240), phone::GLColorFormat::RGB565, 0, 1.0);
    ASSERT_NE(view, nullptr);
    GLViewImpl* glView = GLViewImpl::createWithEAGLView(view);
    ASSERT_NE(glView, nullptr);
    view->didMoveToWindow();
    Director* director = Director::getInstance();
    director->setOpenGLView(glView);

    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("Name", "Helvetica", 16);
    ASSERT_NE(field, nullptr);
    field->retain();
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(view->isFirstResponder());
    auto* keys = dynamic_cast<phone::TextInputTarget*>(phone::Responder::currentFirstResponder());
    ASSERT_NE(keys, nullptr);
    keys->insertText("hi ");
    keys->insertText("好");
    keys->deleteBackward();
    EXPECT_EQ(field->getString(), "hi ");
    keys->insertText("\n");  // return ends the editing and lets the keyboard go
    EXPECT_FALSE(view->isFirstResponder());
    keys->insertText("x");
    EXPECT_EQ(field->getString(), "hi ");

    field->release();
    director->end();
    static_cast<DisplayLinkDirector*>(director)->mainLoop();
    phone::RunLoop::main().advance(1);
    phone::Keyboard::shared().reset();
    PoolManager::getInstance()->getCurrentPool()->clear();
    view.reset();
    phone::RunLoop::main().reset();
}
