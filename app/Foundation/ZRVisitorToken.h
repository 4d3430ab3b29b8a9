#pragma once
// The visitor token: stored while a visitor uses the app without an account, in the protected
// storage like the login state. The login screens write it; the home screen only asks whether
// one is stored.
#include <optional>
#include <string>

class ZRVisitorToken {
public:
    static bool isStored();
    static std::optional<std::string> token();
    static void store(const std::string& token);
    static void remove();
};
