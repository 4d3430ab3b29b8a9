#pragma once
// The phone logger's lines while a LoggedLines lives, in place of its sinks; the console sink
// comes back when it goes, a failed assertion's early return included.
#include <string>
#include <vector>

#include "phone/foundation/Logger.h"

namespace zestrel::testing {

struct LoggedLines {
    std::vector<std::string> lines;
    LoggedLines() {
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level, const std::string& m) { lines.push_back(m); });
    }
    ~LoggedLines() {
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addConsoleSink();
    }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;
    // Whether a line holds `text`.
    bool has(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace zestrel::testing
