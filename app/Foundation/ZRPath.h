#pragma once
// The app's standard paths.
#include <string>

class ZRPath {
public:
    // The app's Documents folder (created when missing).
    static std::string documentPath();
    // The folder "tmp" inside the app's home folder (created when missing).
    static std::string tempPath();
    // "LoginUserInfo.plist" inside the Documents folder: the identifier of the stored login in
    // protected storage. No plain file is ever written there.
    static std::string currentLoginUserInfoPath();
};
