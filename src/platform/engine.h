#pragma once

#include <memory>

#include "platform/app_events.h"
#include "platform/audio.h"
#include "platform/data_folder.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/key_commands.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/rich_text.h"
#include "platform/scene.h"
#include "platform/text_input.h"
#include "platform/text_resources.h"
#include "platform/time.h"
#include "platform/websocket_client.h"

namespace stackmate::platform {

// The engine services the game runs inside. A backend (headless or SDL) fills the pointers
// and makes the engine current; game code reaches it through Engine::Get().
class Engine {
  public:
    Engine();
    virtual ~Engine();

    GameTime time;
    Timers timers;
    FrameCallbacks frames;
    SceneLoader scenes;
    PointerInput pointer;
    ApplicationEvents application;
    TextInput textInput;
    // Keyboard shortcuts of this frame (cleared when the frame ends).
    KeyCommands keys;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<TextResources> text;
    std::unique_ptr<DataFolder> data;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Device> device;
    // Measures label text as it is drawn (link hits); null without fonts (headless).
    std::unique_ptr<TextMeasurer> textMeasurer;
    // False for a run that never shows anything (the command line's games): the scenes then
    // render no pictures, which spares the drawings' renderer and its fonts.
    bool drawsPictures = true;
    // Makes a new WebSocket client (the online client owns it).
    virtual std::unique_ptr<WebSocketClient> CreateWebSocketClient();

    // Runs one frame of `realDelta` seconds: time, fixed steps, timers, updates, routines,
    // then a pending scene load. (Double, so that a manual clock lands exactly on a due time.)
    void Frame(double realDelta);

    // The current engine: the one made current last that still lives (engines form a stack,
    // so a test can make its own and the previous one is current again when it is destroyed).
    // Get() without a current engine is a programming error: it logs and aborts.
    static Engine& Get();
    static bool HasCurrent();
    void MakeCurrent();
    bool IsCurrent() const;

  private:
    void Unlink();
    double fixedAccumulator_ = 0;
    Engine* previous_ = nullptr;
    bool current_ = false;
};

}  // namespace stackmate::platform
