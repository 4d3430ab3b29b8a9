/*
 * Reads the .html files lying directly in a folder once, at install time, and registers their
 * contents as pages.
 */
#include "tests/support/WebPages.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zestrel::testing {

std::vector<std::string> installWebPages(ApiDouble& api, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw std::runtime_error("api double: no folder of web pages at " + folder);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".html") files.push_back(entry.path());
    // If the folder can't be opened, the iterator starts at its end, the loop is skipped and ec is
    // reported here.
    if (ec) throw std::runtime_error("api double: cannot list " + folder + ": " + ec.message());
    // Directory order is unspecified; sorting makes the returned list repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::string> paths;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("api double: cannot read " + file.string());
        std::ostringstream html;
        // An empty file sets failbit on html, yet str() still gives an empty page.
        html << in.rdbuf();
        const std::string path = "/" + file.filename().string();
        api.page(path, html.str());
        paths.push_back(path);
    }
    return paths;
}

}  // namespace zestrel::testing
