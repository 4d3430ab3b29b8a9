#pragma once
// A fresh app environment for the benchmarks that drive the app's screens: a data folder of the
// process's own under the temporary directory (emptied), the built and source resources, fresh
// preferences, Shanghai time, the main run loop reset onto a virtual clock at `clock`, and no log
// sinks (logging would be timed too). Answers the data folder; main thread.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/UiState.h"

namespace zestrel::bench {

inline std::string startAppScreenBench(const std::string& name, double clock = 1497499200) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("zr-bench-" + name + "-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    phone::AppFolders::setDataRoot(root);
    phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                       std::string(ZESTREL_SOURCE_DIR) + "/resources"});
    phone::UserDefaults::resetStandard(root + "/prefs");
    phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
    phone::RunLoop::main().reset();
    phone::RunLoop::main().useVirtualClock(clock);
    phone::UiState::shared().reset();
    phone::Logger::shared().removeAllSinks();
    return root;
}

}  // namespace zestrel::bench
