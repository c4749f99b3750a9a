// The desktop WebSocket client over a real loopback connection: its events wake the frame
// loop, and letting it go never waits out a timeout.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/frame_wake.h"
#include "platform/native/beast_websocket_client.h"
#include "support/online/scripted_server.h"

namespace stackmate::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs `client`'s events until `done`, at most 5 s.
template <class Done>
bool DispatchUntil(platform::WebSocketClient& client, Done done) {
    const auto end = Clock::now() + 5s;
    while (!done()) {
        if (Clock::now() > end) return false;
        client.DispatchEvents();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(BeastWebSocketClient, AMessageWakesTheFrameLoopsWait) {
    ScriptedServer server([](const std::string& got) {
        return got == "ping" ? std::vector<std::string>{"@wait 100", "pong"}
                             : std::vector<std::string>{};
    });
    auto wake = std::make_shared<platform::FrameWake>();
    platform::BeastWebSocketClient client(wake);
    bool open = false;
    std::string received;
    client.SetCallbacks(
        {[&] { open = true; }, {}, {}, [&](const std::string& t) { received = t; }});
    client.Connect(server.Url());
    ASSERT_TRUE(DispatchUntil(client, [&] { return open; }));
    wake->WaitFor(0);  // the open's wake is spent
    client.Send("ping", {});
    // The wait of a whole second ends with the answer, some 100 ms later.
    const auto start = Clock::now();
    EXPECT_TRUE(wake->WaitFor(1.0));
    EXPECT_LT(Clock::now() - start, 900ms);
    client.DispatchEvents();
    EXPECT_EQ(received, "pong");
    EXPECT_FALSE(wake->WaitFor(0)) << "nothing else came";
}

TEST(BeastWebSocketClient, LettingGoOfAClosingConnectionEndsAtOnce) {
    // The program's end closes its connection and destroys the client at once: a close
    // handshake still under way must not hold the exit for the handshake's timeout (10 s).
    ScriptedServer server([](const std::string&) { return std::vector<std::string>{}; });
    auto client = std::make_unique<platform::BeastWebSocketClient>();
    bool open = false;
    client->SetCallbacks({[&] { open = true; }, {}, {}, {}});
    client->Connect(server.Url());
    ASSERT_TRUE(DispatchUntil(*client, [&] { return open; }));
    client->Send("hello", {});
    client->Close();
    const auto start = Clock::now();
    client.reset();
    EXPECT_LT(Clock::now() - start, 2s);
}

}  // namespace
}  // namespace stackmate::test
