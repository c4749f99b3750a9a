// The browser build's page served by the real server: every traversal, encoding and link trick
// is answered 404, the files get their types, encodings, cache and isolation headers.
#include "server/web_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/online/server_process.h"

namespace stackmate::server {
namespace {

namespace fs = std::filesystem;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Sends `request` as it stands (no client tidies its path) and reads until the server closes.
std::string RawExchange(unsigned short port, const std::string& request) {
    asio::io_context ioc;
    tcp::socket socket(ioc);
    boost::system::error_code error;
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
    // The empty text makes Request return a Reply with status 0, so a failed connection shows as a
    // failed status check.
    if (error) return "";
    // A write error doesn't end the exchange: the server may answer and close before it has taken
    // the whole request, and the reads below still collect that answer.
    asio::write(socket, asio::buffer(request), error);
    std::string response;
    char chunk[4096];
    for (;;) {
        const size_t got = socket.read_some(asio::buffer(chunk), error);
        // The bytes are added before the error is looked at, so data that comes with the end isn't
        // lost. Only an error, which includes the normal end of the stream, leaves the loop, so
        // the server must close the connection after its answer.
        response.append(chunk, got);
        if (error) break;
    }
    return response;
}

// Status 0 means that no complete HTTP response came back. Has() is a case-sensitive text search
// over the status line and headers, so it can be given a header's name alone or its name and
// value.
struct Reply {
    int status = 0;
    std::string head;
    std::string body;
    bool Has(const std::string& header) const { return head.find(header) != std::string::npos; }
};

// Sends the target untouched and splits the answer at the first blank line. Each extra header must
// bring its own line ending, because the blank line that closes the request follows directly.
Reply Request(unsigned short port, const std::string& method, const std::string& target,
              const std::string& extraHeaders = "") {
    const std::string raw = RawExchange(
        port, method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n");
    Reply reply;
    const size_t end = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return reply;
    // In "HTTP/1.1 404 Not Found" the first nine characters are the version and a space, so the
    // three from position 9 are the code.
    reply.status = std::stoi(raw.substr(9, 3));
    reply.head = raw.substr(0, end);
    reply.body = raw.substr(end + 4);
    return reply;
}

// Binary mode keeps the bytes exact, on which the length check relies. The stream is a temporary,
// so the file is flushed and closed when the statement ends.
void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class WebRootServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. What an earlier run
        // with the same id left behind is removed next.
        base_ = fs::temp_directory_path() / ("stackmate-web-root-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        // The site is a subfolder, so that base_ can hold a file that exists but lies outside the
        // root.
        root_ = base_ / "site";
        WriteFile(root_ / "index.html", "<!DOCTYPE html><title>Stackmate</title>");
        WriteFile(root_ / "stackmate.0123456789ab.wasm", "wasm bytes");
        // The content differs from the plain file on purpose and isn't real gzip data: the body
        // alone then shows which of the two was sent.
        WriteFile(root_ / "stackmate.0123456789ab.wasm.gz", "gzip bytes");
        WriteFile(root_ / "sub" / "notes.txt", "notes");
        WriteFile(root_ / ".secret", "hidden");
        WriteFile(root_ / "sub" / ".git" / "config", "hidden too");
        WriteFile(base_ / "outside.txt", "outside the root");
        // Two links lead out of the root, one to a file and one to a folder, and a third stays
        // inside. The server has to judge a link by where it ends, not refuse or follow them all.
        fs::create_symlink(base_ / "outside.txt", root_ / "escape.txt");
        fs::create_directory_symlink(base_, root_ / "up");
        fs::create_symlink(root_ / "sub" / "notes.txt", root_ / "inside.txt");
        server_ = std::make_unique<test::ServerProcess>(
            std::vector<std::string>{"--web-root", root_.string()});
        ASSERT_TRUE(server_->Started());
    }
    void TearDown() override {
        // The server is stopped before its files are deleted, so it isn't serving from a folder
        // that is disappearing.
        server_.reset();
        fs::remove_all(base_);
    }
    unsigned short Port() const { return server_->Port(); }

    fs::path base_, root_;
    std::unique_ptr<test::ServerProcess> server_;
};

TEST_F(WebRootServerTest, NothingOutsideTheRootIsServed) {
    // Many of these lead to files that do exist, so a 404 shows a refusal and not just a missing
    // file. "/sub%2fnotes.txt" is one: the same path with a plain slash is served, but an encoded
    // separator is not accepted.
    const char* refused[] = {
        "/../outside.txt",
        "/sub/../../outside.txt",
        "/%2e%2e/outside.txt",
        "/%2E%2E/outside.txt",
        "/..%2foutside.txt",
        "/..%2Foutside.txt",
        "/sub%2fnotes.txt",
        "/..\\outside.txt",
        "/%5c..%5coutside.txt",
        "/./index.html",
        "/sub/./notes.txt",
        "//index.html",
        "/escape.txt",
        "/up/outside.txt",
        "/up/../outside.txt",
        "/.secret",
        "/sub/.git/config",
        "/%2esecret",
        "/sub/",
        "/sub",
        "/index.html%00.txt",
        "/index.html%",
        "/index.html%zz",
        "/missing.js",
        "/etc/passwd",
        "/%2fetc/passwd",
        "http://127.0.0.1/index.html",
        "*",
    };
    for (const char* target : refused) {
        const Reply reply = Request(Port(), "GET", target);
        EXPECT_EQ(reply.status, 404) << target;
        // The body is searched too, because a 404 that carried the file's text would still give it
        // away. The word "hidden" appears in both dot-file samples.
        EXPECT_EQ(reply.body.find("outside the root"), std::string::npos) << target;
        EXPECT_EQ(reply.body.find("hidden"), std::string::npos) << target;
    }
    // A path longer than any of the page's is not read at all.
    EXPECT_EQ(Request(Port(), "GET", "/" + std::string(WebRoot::MAX_TARGET + 10, 'a')).status, 404);
    // A request larger than the server reads is refused or cut, never answered with a file.
    const Reply huge =
        Request(Port(), "GET", "/index.html", "X-Padding: " + std::string(20000, 'x') + "\r\n");
    // Status 0, from a connection cut without an answer, passes as well as an error code.
    EXPECT_NE(huge.status, 200);
    // Still serving afterwards.
    EXPECT_EQ(Request(Port(), "GET", "/").status, 200);
}

TEST_F(WebRootServerTest, FilesCarryTypeEncodingCacheAndIsolation) {
    const Reply page = Request(Port(), "GET", "/");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<!DOCTYPE html><title>Stackmate</title>");
    EXPECT_TRUE(page.Has("Content-Type: text/html; charset=utf-8")) << page.head;
    // The page keeps its name when its content changes, so a browser has to ask again each time.
    // The wasm file below has a hash in its name and can be kept for good.
    EXPECT_TRUE(page.Has("Cache-Control: no-cache")) << page.head;
    // Browsers treat a page as cross-origin isolated only if this header and the next are both
    // present, and shared memory between threads depends on that.
    EXPECT_TRUE(page.Has("Cross-Origin-Opener-Policy: same-origin")) << page.head;
    EXPECT_TRUE(page.Has("Cross-Origin-Embedder-Policy: require-corp")) << page.head;
    EXPECT_TRUE(page.Has("X-Content-Type-Options: nosniff")) << page.head;

    const std::string wasm = "/stackmate.0123456789ab.wasm";
    const Reply plain = Request(Port(), "GET", wasm);
    ASSERT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, "wasm bytes");
    EXPECT_TRUE(plain.Has("Content-Type: application/wasm")) << plain.head;
    // The age is in seconds: 365 days of 86,400 seconds make 31,536,000.
    EXPECT_TRUE(plain.Has("Cache-Control: public, max-age=31536000, immutable")) << plain.head;
    EXPECT_FALSE(plain.Has("Content-Encoding")) << plain.head;

    // Brotli is named first, but only a .gz file lies beside the original, so gzip is the encoding
    // that can be used.
    const Reply packed = Request(Port(), "GET", wasm, "Accept-Encoding: br, gzip;q=0.8\r\n");
    ASSERT_EQ(packed.status, 200);
    EXPECT_EQ(packed.body, "gzip bytes");
    EXPECT_TRUE(packed.Has("Content-Encoding: gzip")) << packed.head;
    // The type must still be that of the unpacked file, since the encoding is stated separately.
    EXPECT_TRUE(packed.Has("Content-Type: application/wasm")) << packed.head;
    // Tells caches that the answer depends on the request's encodings, so a packed copy isn't
    // handed to a client that can't unpack it.
    EXPECT_TRUE(packed.Has("Vary: Accept-Encoding")) << packed.head;
    // A weight of 0 means that the client rejects gzip, so merely finding the word in the header
    // isn't enough.
    EXPECT_EQ(Request(Port(), "GET", wasm, "Accept-Encoding: gzip;q=0\r\n").body, "wasm bytes");

    // A link that stays inside the root is followed; a query is not part of the path.
    EXPECT_EQ(Request(Port(), "GET", "/inside.txt").body, "notes");
    EXPECT_EQ(Request(Port(), "GET", "/sub/notes.txt?v=2").body, "notes");
    // %6f is the letter o, so harmless escapes are decoded before the file is looked up.
    EXPECT_EQ(Request(Port(), "GET", "/sub/n%6ftes.txt").body, "notes");

    const Reply head = Request(Port(), "HEAD", "/");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    // HEAD states the length that GET would send, here the 39 bytes of the index page, but no body
    // follows.
    EXPECT_TRUE(head.Has("Content-Length: 39")) << head.head;
    EXPECT_EQ(Request(Port(), "POST", "/").status, 405);
    // The server's own answers are unchanged beside the page.
    EXPECT_EQ(Request(Port(), "GET", "/health").body, "ok\n");
}

TEST(WebRootTest, RequestPathsAndHeadersAreReadStrictly) {
    // The path ends at the question mark before anything is decoded, so the encoded slash in the
    // query does no harm, while %20 in the path becomes a space.
    EXPECT_EQ(DecodeTargetPath("/a%20b/c.js?x=%2F#top"), "/a b/c.js");
    for (const char* bad : {"", "a.js", "/a%2fb", "/a%2", "/a%g1", "/a\\b", "/a%00", "/a%0a"})
        EXPECT_FALSE(DecodeTargetPath(bad)) << bad;
    // The hash is a part of the name between dots, here twelve hexadecimal digits. In the third
    // sample x and y aren't hexadecimal, so that name must not be cached as unchangeable.
    EXPECT_TRUE(IsContentHashedName("stackmate.worker.0123456789ab.js"));
    EXPECT_FALSE(IsContentHashedName("stackmate.js"));
    EXPECT_FALSE(IsContentHashedName("stackmate.0123456789xy.js"));
    EXPECT_FALSE(IsContentHashedName("index.html"));
    // Extensions are compared without regard to case, and only the last one counts, as the next
    // sample shows. An unknown or absent one falls back to plain bytes.
    EXPECT_EQ(ContentTypeOf("a.WASM"), "application/wasm");
    EXPECT_EQ(ContentTypeOf("manifest.1234.webmanifest"), "application/manifest+json");
    EXPECT_EQ(ContentTypeOf("noextension"), "application/octet-stream");
    EXPECT_TRUE(AcceptsGzip("gzip, deflate, br"));
    EXPECT_TRUE(AcceptsGzip("br;q=1.0, GZIP;q=0.5"));
    EXPECT_TRUE(AcceptsGzip("*"));
    EXPECT_FALSE(AcceptsGzip("gzip;q=0"));
    // Zero may be written with decimals, so the weight has to be read as a number and not compared
    // with "0".
    EXPECT_FALSE(AcceptsGzip("gzip;q=0.000, br"));
    EXPECT_FALSE(AcceptsGzip("br, deflate"));
    EXPECT_FALSE(AcceptsGzip(""));
    std::string error;
    // A folder that can't be opened is reported through an empty result and a message in error,
    // not by an exception.
    EXPECT_FALSE(WebRoot::Open("/nonexistent-stackmate-folder", error));
    EXPECT_NE(error.find("not a folder"), std::string::npos);
}

}  // namespace
}  // namespace stackmate::server
