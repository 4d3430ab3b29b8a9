#pragma once
// An alert a service asks for. Services open no views: they hand the alert to a hook that the
// shell fills at start-up (app/Shell/ZRShellWiring.cpp), which shows it as a ZRAlertView.
#include <functional>
#include <optional>
#include <string>

struct ZRServiceAlert {
    std::string message;
    std::string confirmTitle;
    std::optional<std::string> cancelTitle;  // none: one full-width button
    std::function<void()> confirmBlock;      // none: the button only closes the alert
};

// Shows the alert; an empty hook shows nothing.
using ZRServiceAlertHook = std::function<void(const ZRServiceAlert& alert)>;
