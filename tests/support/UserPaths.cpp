/*
 * Registers a handler that judges a push registration id by its form alone and stores nothing.
 */
#include "tests/support/UserPaths.h"

namespace zestrel::testing {

void installUserPaths(ApiDouble& api) {
    api.on(ApiDouble::userAPI("umenguuid.shtml"), [](const ApiRequest& request) {
        const auto& params = request.params;
        // The order matters: const operator[] needs an existing key, and get<std::string>() throws
        // on a number.
        if (!params.is_object() || !params.contains("umenguuid") || !params["umenguuid"].is_string() ||
            params["umenguuid"].get<std::string>().empty()) {
            return ApiReply::status(0, "参数错误");
        }
        return ApiReply::ok();
    });
}

}  // namespace zestrel::testing
