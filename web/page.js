// The page around the game: checks that this browser can run it, shows the loading bar while
// the module downloads and starts, says clearly what went wrong when it cannot, and hands the
// browser's back button and the focus to the game (SDL's audio wakes itself at the first
// gesture).
"use strict";

(function () {
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");
  var bar = document.getElementById("bar");
  var statusLine = document.getElementById("status");
  var canvas = document.getElementById("canvas");
  // What happened, for the page's tests and measurements: [{event, text, ms}].
  var events = (window.stackmateEvents = []);
  var failed = false;

  function record(event, text) {
    events.push({ event: event, text: text || "", ms: performance.now() });
  }

  function showMessage(html) {
    failed = true;
    loading.classList.add("hidden");
    var box = document.createElement("div");
    box.className = "message";
    box.setAttribute("role", "alert");
    box.innerHTML = html;
    document.body.appendChild(box);
  }

  function text(value) {
    var span = document.createElement("span");
    span.textContent = value;
    return span.innerHTML;
  }

  function progress(fraction, line) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", String(percent));
    if (line) statusLine.textContent = line;
  }

  // WebAssembly, and shared memory for the computer's search on its own thread.
  function webAssemblyRuns() {
    try {
      var empty = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]);
      return typeof WebAssembly === "object" && WebAssembly.validate(empty);
    } catch (e) {
      return false;
    }
  }
  if (!webAssemblyRuns()) {
    record("failed", "no WebAssembly");
    showMessage("<strong>This browser cannot run Stackmate.</strong><br>It needs WebAssembly, " +
      "which every current browser has: please update the browser or try another one.");
    return;
  }
  if (typeof SharedArrayBuffer === "undefined" || !window.crossOriginIsolated) {
    record("failed", "not isolated");
    showMessage("<strong>Stackmate cannot start on this address.</strong><br>The game runs " +
      "its computer player on a thread of its own, which browsers allow only on a secure page " +
      "(https://, or this computer's own address) that the server isolates. Open the game " +
      "through https:// or ask the operator of the server.");
    return;
  }

  // The back button is the game's back key: the page keeps one entry of its own to go back to.
  history.replaceState({ stackmate: "base" }, "");
  history.pushState({ stackmate: "game" }, "");
  window.addEventListener("popstate", function () {
    history.pushState({ stackmate: "game" }, "");
    if (Module._stackmate_press_back) Module._stackmate_press_back();
  });

  // Keys go to the canvas (the browser keeps its own shortcuts elsewhere).
  canvas.addEventListener("pointerdown", function () { canvas.focus(); });

  window.Module = {
    canvas: canvas,
    mainScriptUrlOrBlob: STACKMATE_FILES["stackmate.js"],
    locateFile: function (name) { return STACKMATE_FILES[name] || name; },
    print: function (line) { console.log(line); },
    // The game's diagnostic log: its error lines are the page's errors.
    printErr: function (line) {
      if (/\] \[(error|critical)\]/.test(line)) console.error(line);
      else console.warn(line);
    },
    // Emscripten reports the download as "Downloading data... (done/total)".
    setStatus: function (line) {
      if (failed || !line) return;
      var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(line);
      if (parts) progress(parts[1] / parts[2], "Loading the game…");
    },
    monitorRunDependencies: function (left) {
      if (left === 0) progress(1, "Starting…");
    },
    onRuntimeInitialized: function () { record("started"); },
    onAbort: function (what) {
      record("failed", String(what));
      showMessage("<strong>The game could not be loaded.</strong><br>" +
        "The server may be unavailable; please try again in a moment.<br><small>" +
        text(String(what)) + "</small>");
    },
    // The game's own events (src/platform/web): its first frame, its end, a failed start.
    onGameEvent: function (event, detail) {
      record(event, detail);
      if (event === "first-frame") {
        loading.classList.add("hidden");
        canvas.focus();
      } else if (event === "failed") {
        showMessage("<strong>The game cannot start.</strong><br>" + text(detail));
      } else if (event === "ended") {
        showMessage("<strong>Stackmate has closed.</strong><br>Reload the page to play again.");
      }
    },
  };

  // What the game says about itself (ProbeGame): for the page's tests.
  window.stackmateProbe = function (query) {
    var answer = Module.ccall("stackmate_probe", "number", ["string"], [query]);
    var text = Module.UTF8ToString(answer);
    Module._free(answer);
    return JSON.parse(text);
  };

  var script = document.createElement("script");
  script.src = STACKMATE_FILES["stackmate.js"];
  script.async = true;
  script.onerror = function () {
    record("failed", "script");
    showMessage("<strong>The game could not be downloaded.</strong><br>" +
      "The server is not answering; please check the connection and reload the page.");
  };
  progress(0.02, "Loading the game…");
  document.body.appendChild(script);
})();
