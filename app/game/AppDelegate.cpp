/*
 * Ties the Director's animation loop to the app's moves and sets the GL format.
 */
#include "app/game/AppDelegate.h"

#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLGLView.h"

void AppDelegate::applicationDidEnterBackground() { quillon::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { quillon::Director::getInstance()->startAnimation(); }

void AppDelegate::initGLContextAttrs() {
    quillon::GLContextAttrs attrs{8, 8, 8, 8, 24, 8};
    quillon::GLView::setGLContextAttrs(attrs);
}

// Null also when the existing application is of another type.
AppDelegate* AppDelegate::shared() { return dynamic_cast<AppDelegate*>(quillon::Application::getInstanceIfExists()); }
