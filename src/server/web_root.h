#pragma once

#include <boost/beast/http.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace stackmate::server {

// The browser build's page and its files, served over plain HTTP on the game's own port
// (--web-root DIR). Only regular files under DIR are served: a path with "..", "." or a hidden
// name, an encoded slash, backslash or NUL, a folder (no listing), a symbolic link out of DIR
// or anything not found is answered 404. Content-hashed names are kept by browsers for good,
// the rest is asked again each time; a NAME.gz beside a file is sent to browsers that take gzip.
// Every answer isolates the page (COOP and COEP), as its worker threads need shared memory.
class WebRoot {
  public:
    // The folder DIR as it resolves; nothing, with `error`, when it is not a readable folder.
    static std::optional<WebRoot> Open(const std::filesystem::path& folder, std::string& error);

    struct Answer {
        boost::beast::http::status status = boost::beast::http::status::not_found;
        std::filesystem::path file;  // the file to send (with status 200)
        std::string contentType;
        std::string contentEncoding;  // "gzip" or empty
        std::string cacheControl;
    };
    // The answer to a GET or HEAD of `target` (the request line's path and query) from a client
    // whose Accept-Encoding is `acceptEncoding`.
    Answer Find(std::string_view target, std::string_view acceptEncoding) const;

    // The headers every answer from the web root carries (the page's isolation, no sniffing).
    template <class Fields>
    static void SetCommonHeaders(Fields& fields) {
        fields.set("Cross-Origin-Opener-Policy", "same-origin");
        fields.set("Cross-Origin-Embedder-Policy", "require-corp");
        fields.set("Cross-Origin-Resource-Policy", "same-origin");
        fields.set("X-Content-Type-Options", "nosniff");
        fields.set("Referrer-Policy", "no-referrer");
    }

    const std::filesystem::path& Folder() const { return folder_; }

    // The folder the installed page is in (PREFIX/share/stackmate/web beside PREFIX/bin's
    // server), when there is one.
    static std::optional<std::filesystem::path> InstalledFolder();

    // Longest request path served; anything longer is not one of the page's files.
    static constexpr size_t MAX_TARGET = 1024;

  private:
    explicit WebRoot(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The file under the folder that a decoded relative path names, when it is a regular file
    // that stays inside the folder once every link is followed.
    std::optional<std::filesystem::path> Resolve(const std::string& relative) const;

    std::filesystem::path folder_;
};

// The path of a request target percent-decoded, without its query and fragment; nothing when
// it is not a plain absolute path (a bad escape, an encoded '/', a backslash, a NUL or a
// control character).
std::optional<std::string> DecodeTargetPath(std::string_view target);

// The content type of a file name by its extension (application/octet-stream when unknown).
std::string ContentTypeOf(std::string_view name);

// True for a name with a content hash before its extension ("stackmate.1f2e3d4c5b6a.wasm").
bool IsContentHashedName(std::string_view name);

// True when an Accept-Encoding header accepts gzip (not with q=0).
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace stackmate::server
