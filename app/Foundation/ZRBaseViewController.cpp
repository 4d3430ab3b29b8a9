/*
 * Leaves a screen by popping or dismissing it, and does nothing without a navigation controller or
 * presenter.
 */
#include "app/Foundation/ZRBaseViewController.h"

#include "phone/ui/NavigationController.h"

void ZRBaseViewController::back() {
    if (phone::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZRBaseViewController::dismiss() {
    if (presentingViewController()) dismissViewControllerAnimated(true);
}
