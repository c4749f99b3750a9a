// A small client of the DevTools protocol for the browser tests: starts Debian's chromium
// headless with a fresh profile, opens one page and drives it (navigation, script, pointer and
// key events, screenshots), and stops the browser by its process id.
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const WebSocket = require("ws");

const CHROMIUM = process.env.STACKMATE_CHROMIUM || "/usr/bin/chromium";

class Browser {
  // Starts the browser; resolves once its DevTools endpoint answers.
  static async launch({ width = 540, height = 960 } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "stackmate-chromium-"));
    const args = [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--disable-extensions", "--mute-audio", "--remote-debugging-port=0",
      `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
      // Timers of a page in the background are not slowed: the test's page is always shown.
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    ];
    // As root, chromium's sandbox cannot start; a normal user keeps it.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const child = spawn(CHROMIUM, [...args, "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
    const endpoint = await new Promise((resolve, reject) => {
      let text = "";
      const timer = setTimeout(() => reject(new Error("chromium did not start: " + text)), 20000);
      child.stderr.on("data", (chunk) => {
        text += chunk;
        const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (found) {
          clearTimeout(timer);
          resolve(found[1]);
        }
      });
      child.on("exit", (code) => reject(new Error(`chromium exited (${code}): ${text}`)));
    });
    child.stderr.resume();
    const browser = new Browser(child, profile, new WebSocket(endpoint));
    await new Promise((resolve, reject) => {
      browser.socket.once("open", resolve);
      browser.socket.once("error", reject);
    });
    return browser;
  }

  constructor(child, profile, socket) {
    this.child = child;
    this.profile = profile;
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.on("message", (data) => {
      const message = JSON.parse(data);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.socket.send(JSON.stringify(message));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // A new page (tab), attached.
  async newPage({ width = 540, height = 960 } = {}) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.init(width, height);
    return page;
  }

  async close() {
    const exited = new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve();
      else this.child.once("exit", resolve);
    });
    this.send("Browser.close").catch(() => {});
    await Promise.race([exited, sleep(5000)]);
    if (this.child.exitCode === null) {
      this.child.kill("SIGKILL");
      await exited;
    }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];  // {type, text}
    this.errors = [];   // uncaught exceptions and console errors
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled") {
        const text = message.params.args.map((a) => a.value !== undefined ? a.value : a.description).join(" ");
        this.console.push({ type: message.params.type, text });
        if (message.params.type === "error") this.errors.push(text);
      } else if (message.method === "Runtime.exceptionThrown") {
        const details = message.params.exceptionDetails;
        this.errors.push((details.exception && details.exception.description) || details.text);
      } else if (message.method === "Log.entryAdded" && message.params.entry.level === "error") {
        this.errors.push(message.params.entry.text + " " + (message.params.entry.url || ""));
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async init(width, height) {
    await this.send("Page.enable");
    await this.send("Runtime.enable");
    await this.send("Log.enable");
    await this.resize(width, height);
  }

  async resize(width, height) {
    this.width = width;
    this.height = height;
    await this.send("Emulation.setDeviceMetricsOverride",
      { width, height, deviceScaleFactor: 1, mobile: false });
  }

  async goto(url) {
    await this.send("Page.navigate", { url });
  }

  async reload() {
    await this.send("Page.reload", { ignoreCache: false });
  }

  // The value of a script expression (promises awaited).
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate",
      { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails)
      throw new Error("script failed: " + JSON.stringify(result.exceptionDetails));
    return result.result.value;
  }

  // Waits until the expression is truthy; resolves with its value.
  async waitFor(expression, timeoutMs = 30000, what = expression) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(expression);
      } catch (e) {
        value = undefined;  // the page is navigating
      }
      if (value) return value;
      if (Date.now() > deadline) throw new Error("timed out waiting for " + what);
      await sleep(100);
    }
  }

  async click(x, y) {
    const point = { x, y, button: "left", clickCount: 1 };
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", ...point });
    await sleep(60);
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...point });
  }

  async tap(x, y) {
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await sleep(60);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async key(key, code, keyCode, modifiers = 0) {
    const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers };
    await this.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...base });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  }

  // Types text as a keyboard would, one key a character (letters and digits).
  async type(text) {
    for (const ch of text) {
      const upper = ch.toUpperCase();
      const code = /[0-9]/.test(ch) ? "Digit" + ch : "Key" + upper;
      const base = { key: ch, code, windowsVirtualKeyCode: upper.charCodeAt(0),
        nativeVirtualKeyCode: upper.charCodeAt(0) };
      await this.send("Input.dispatchKeyEvent", { type: "keyDown", text: ch, ...base });
      await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
    }
  }

  // A PNG of the page as it is shown.
  async screenshot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, Buffer.from(data, "base64"));
    return file;
  }
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

module.exports = { Browser, Page, sleep };
