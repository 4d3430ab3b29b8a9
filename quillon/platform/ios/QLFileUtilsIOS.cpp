/*
 * Makes the shared FileUtils object a FileUtilsIOS, whose two folder overrides ask
 * phone::AppFolders anew on each call.
 */
#include "quillon/platform/ios/QLFileUtilsIOS.h"

#include <new>

#include "phone/foundation/AppFolders.h"
#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

FileUtils* FileUtils::getInstance() {
    if (s_sharedFileUtils) return s_sharedFileUtils;
    s_sharedFileUtils = new (std::nothrow) FileUtilsIOS();
    if (!s_sharedFileUtils) return nullptr;
    // A failed init clears the pointer again, so the next call starts over with a new object.
    if (!s_sharedFileUtils->init()) {
        delete s_sharedFileUtils;
        s_sharedFileUtils = nullptr;
        log("ERROR: Could not init QLFileUtilsIOS");
    }
    return s_sharedFileUtils;
}

std::vector<std::string> FileUtilsIOS::bundleRoots() const { return phone::AppFolders::bundleRoots(); }

std::string FileUtilsIOS::documentsFolder() const { return phone::AppFolders::documents(); }

NS_QL_END
