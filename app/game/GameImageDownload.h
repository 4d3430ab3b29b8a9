#pragma once
// Avatars and companion photos of the game map: their cache names and their downloads through
// the engine's HTTP client. A download is kept only when it is a picture: status 200, at most
// kMaxImageBytes, and bytes that decode as an image; it is written to a temporary file and
// renamed over the cache name, so an error page or a cut-off reply never becomes a cached avatar.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quillon::network {
class HttpClient;
class HttpResponse;
}  // namespace quillon::network

// 64-bit CityHash (version 1.0) of the bytes.
uint64_t cityHash64(const char* bytes, size_t length);
// The cache name of a picture URL: the hash's unsigned decimal text followed by ".jpg".
std::string imageFileNameForUrl(const std::string& url);

inline constexpr size_t kMaxImageBytes = 2 * 1024 * 1024;

using ImageDownloadCallback = std::function<void(quillon::network::HttpClient*, quillon::network::HttpResponse*)>;
// A GET of the URL through the engine's client (http and https only; others are not sent). The
// callback runs on the engine thread unless `alive` has expired by then: a marker that went
// away before its reply is never called back.
void downloadImage(const std::string& url, std::weak_ptr<void> alive, ImageDownloadCallback callback);
// Writes the reply's body to `path` when it is a picture (see above); false, writing nothing, otherwise.
// With `shownAs` (the name the search paths find `path` by) the decoded picture goes into the
// engine's texture cache under it, so showing it reads and decodes nothing again. A `durable`
// write waits for the disk; one that is not may be cut short by a power cut, for pictures that
// are fetched again when their file does not load.
bool saveDownloadedImage(quillon::network::HttpResponse* response, const std::string& path,
                         const std::string& shownAs = std::string(), bool durable = true);
