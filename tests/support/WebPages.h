#pragma once
// The product's web pages on the API double: every ".html" file of a folder (resources/web, the
// pages the app opens: "question.html", ...) is served at "/<file name>", as the product's web
// server serves them, without envelope or token.
#include <string>
#include <vector>

#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

// Answers the paths it serves ("/question.html", ...), in name order; throws std::runtime_error
// when `folder` is not a readable folder.
std::vector<std::string> installWebPages(ApiDouble& api, const std::string& folder);

}  // namespace zestrel::testing
