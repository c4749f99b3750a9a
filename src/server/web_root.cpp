/*
 * Turns a request target into a file under one folder, with the type, encoding and caching to send
 * it with. Find has the target decoded, refuses unwanted path parts by their text alone, and only
 * then lets Resolve touch the disk, follow links and check that the result is still inside the
 * folder. A step that fails returns the answer with its default status, 404. Open makes the folder
 * canonical once, which the inside check relies on.
 */
#include "server/web_root.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace stackmate::server {

namespace fs = std::filesystem;
namespace http = boost::beast::http;

namespace {

// Gives 0 to 15, so 'f' is 5 + 10 = 15; callers tell a character that is no hex digit by the
// negative result.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, which a plain char above 0x7F may have, hence
    // the cast to unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Whether `inner` is `outer` or lies under it (both already canonical).
bool IsInside(const fs::path& inner, const fs::path& outer) {
    // Compares whole path components, not characters: /srv/web2 is not inside /srv/web, though its
    // text begins the same.
    auto a = inner.begin(), b = outer.begin();
    for (; b != outer.end(); ++a, ++b)
        if (a == inner.end() || *a != *b) return false;
    return true;
}

}  // namespace

std::optional<std::string> DecodeTargetPath(std::string_view target) {
    if (target.empty() || target.front() != '/' || target.size() > WebRoot::MAX_TARGET)
        return std::nullopt;
    // Cut before decoding, so that an encoded "%3F" stays in the name as a '?' and does not start
    // a query.
    target = target.substr(0, target.find_first_of("?#"));
    std::string path;
    path.reserve(target.size());
    for (size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        if (c == '%') {
            // Both digits must be there: in "/%4" i is 1 and i + 2 equals the size 3, so the
            // escape is refused without reading past the end.
            const int high = i + 2 < target.size() ? HexValue(target[i + 1]) : -1;
            const int low = high >= 0 ? HexValue(target[i + 2]) : -1;
            if (low < 0) return std::nullopt;
            // "%2E" gives 2 * 16 + 14 = 46, a '.', so Find's dot rules see encoded dots as well.
            // Decoding happens once: "%252E" ends as the text "%2E".
            c = static_cast<char>(high * 16 + low);
            i += 2;
            // An encoded separator would name another path than the one that was checked.
            if (c == '/') return std::nullopt;
        }
        // Tests the decoded character too. Without the cast, bytes of UTF-8 names could be
        // negative and count as control characters.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
        path += c;
    }
    return path;
}

std::string ContentTypeOf(std::string_view name) {
    struct Type {
        const char* extension;
        const char* type;
    };
    static constexpr Type TYPES[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".data", "application/octet-stream"},
    };
    const std::string lower = Lower(name);
    for (const Type& t : TYPES)
        if (lower.ends_with(t.extension)) return t.type;
    return "application/octet-stream";
}

bool IsContentHashedName(std::string_view name) {
    // NAME.<12 or more hex digits>.EXTENSION
    const size_t last = name.rfind('.');
    // A dot at position 0 has no room for another before it, and last - 1 would wrap around.
    if (last == std::string_view::npos || last == 0) return false;
    const size_t before = name.rfind('.', last - 1);
    if (before == std::string_view::npos) return false;
    // In "app.0123456789ab.js" the dots are at 3 and 16, so the part between has 16 - 3 - 1 = 12
    // characters, just enough.
    const std::string_view hash = name.substr(before + 1, last - before - 1);
    return hash.size() >= 12 &&
           std::all_of(hash.begin(), hash.end(), [](char c) { return HexValue(c) >= 0; });
}

bool AcceptsGzip(std::string_view acceptEncoding) {
    const std::string header = Lower(acceptEncoding);
    size_t start = 0;
    while (start <= header.size()) {
        // Without a further comma, find gives npos and the minimum makes it the header's end;
        // start then becomes size + 1 and the loop stops. An empty header is one empty item, which
        // matches nothing.
        const size_t end = std::min(header.find(',', start), header.size());
        std::string_view item = std::string_view(header).substr(start, end - start);
        const size_t semicolon = item.find(';');
        std::string_view coding = item.substr(0, semicolon);
        while (!coding.empty() && coding.front() == ' ')
            coding.remove_prefix(1);
        while (!coding.empty() && coding.back() == ' ')
            coding.remove_suffix(1);
        if (coding == "gzip" || coding == "*") {
            // A weight of 0 ("q=0", "q=0.000") refuses it; no weight or any other accepts.
            if (semicolon == std::string_view::npos) return true;
            const std::string_view parameters = item.substr(semicolon + 1);
            const size_t q = parameters.find("q=");
            if (q == std::string_view::npos) return true;
            // Copied because strtod needs a terminated string, which a view does not promise. Text
            // that is no number reads as 0 and so refuses.
            const std::string weight(parameters.substr(q + 2));
            return std::strtod(weight.c_str(), nullptr) > 0;
        }
        start = end + 1;
    }
    return false;
}

std::optional<WebRoot> WebRoot::Open(const fs::path& folder, std::string& error) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(canonical, ec)) {
        error = "the web root " + folder.string() + " is not a folder";
        return std::nullopt;
    }
    // On a folder, the execute permission is the right to reach the files in it.
    if (::access(canonical.c_str(), R_OK | X_OK) != 0) {
        error = "the web root " + folder.string() + " cannot be read";
        return std::nullopt;
    }
    return WebRoot(canonical);
}

std::optional<fs::path> WebRoot::InstalledFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    // The first parent_path drops the program's name, the second its folder: /opt/x/bin/server
    // leads to /opt/x/share/stackmate/web.
    const fs::path web = exe.parent_path().parent_path() / "share" / "stackmate" / "web";
    if (!fs::is_regular_file(web / "index.html", ec)) return std::nullopt;
    return web;
}

std::optional<fs::path> WebRoot::Resolve(const std::string& relative) const {
    std::error_code ec;
    // Canonical fails for a missing file and follows every link, so the inside check must come
    // after it, on the real location.
    const fs::path file = fs::canonical(folder_ / relative, ec);
    if (ec || !IsInside(file, folder_) || !fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

WebRoot::Answer WebRoot::Find(std::string_view target, std::string_view acceptEncoding) const {
    Answer answer;
    const std::optional<std::string> path = DecodeTargetPath(target);
    if (!path) return answer;
    // The page itself at "/"; no folder is ever listed.
    const std::string relative = *path == "/" ? "index.html" : path->substr(1);
    // The loop below stops at the end of "css/" without seeing the empty last part, so a trailing
    // slash is refused here.
    if (relative.empty() || relative.back() == '/') return answer;
    size_t start = 0;
    while (start < relative.size()) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        // Empty, "." and ".." parts, and hidden names (".git", ".env"), are never served.
        if (end == start || relative[start] == '.') return answer;
        start = end + 1;
    }
    const std::optional<fs::path> file = Resolve(relative);
    if (!file) return answer;
    // Taken from the requested path, not the resolved one: behind a link, type and caching follow
    // the name the browser asked for.
    const std::string name = fs::path(relative).filename().string();
    answer.status = http::status::ok;
    answer.contentType = ContentTypeOf(name);
    answer.cacheControl =
        IsContentHashedName(name) ? "public, max-age=31536000, immutable" : "no-cache";
    answer.file = *file;
    if (AcceptsGzip(acceptEncoding) && !name.ends_with(".gz")) {
        // The packed file passes the same link and folder checks. The content type stays that of
        // the unpacked name; only the encoding tells of gzip.
        if (const std::optional<fs::path> packed = Resolve(relative + ".gz")) {
            answer.file = *packed;
            answer.contentEncoding = "gzip";
        }
    }
    return answer;
}

}  // namespace stackmate::server
