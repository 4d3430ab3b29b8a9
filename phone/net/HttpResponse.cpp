#include "phone/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace phone {
namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (sameName(n, name)) return v;
    return std::string();
}

bool HttpResponse::hasHeader(const std::string& name) const {
    for (const auto& h : headers)
        if (sameName(h.first, name)) return true;
    return false;
}

std::string HttpResponse::mimeType() const {
    std::string type = header("Content-Type");
    type = type.substr(0, type.find(';'));
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
    type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

}  // namespace phone
