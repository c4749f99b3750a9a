// The browser build in a real headless browser: each case starts stackmate-server with the page
// on a free loopback port and a chromium of its own, and drives the game by pointer and key
// events on the canvas, asking the game (stackmateProbe) where a person would press.
//   node browser_cases.js CASE SERVER SITE SCREENSHOTS [CLI]
"use strict";

const fs = require("fs");
const path = require("path");
const { spawn } = require("child_process");
const { Browser, sleep } = require("./devtools.js");
const { startServer } = require("./game_server.js");
const { readPng } = require("./png.js");

const [caseName, serverProgram, site, screenshots, cliProgram] = process.argv.slice(2);

// Menu panels and states of the game (ui/start_menu.h, rules/formats_and_modes.h).
const MENU_MAIN = 0;
const MENU_AGREEMENT = 15;
const FREE_MOVES = 2;

function check(condition, what) {
  if (!condition) throw new Error("check failed: " + what);
}

class GamePage {
  constructor(page, server) {
    this.page = page;
    this.server = server;
  }

  probe(query) {
    return this.page.evaluate(`stackmateProbe(${JSON.stringify(query)})`);
  }

  async waitForGame(timeoutMs = 30000) {
    await this.page.waitFor(
      "window.stackmateEvents && stackmateEvents.some(e => e.event == 'first-frame' || e.event == 'failed')",
      timeoutMs, "the game's first frame");
    const failed = await this.page.evaluate("stackmateEvents.filter(e => e.event == 'failed')");
    check(failed.length === 0, "the game started: " + JSON.stringify(failed));
  }

  // Presses a control (found by a probe query) with the mouse, or with a finger.
  async press(query, { touch = false } = {}) {
    const point = await this.probe(query);
    check(point.found, "there is " + query);
    if (touch) await this.page.tap(point.x, point.y);
    else await this.page.click(point.x, point.y);
    await sleep(250);
  }

  async waitUntil(test, what, timeoutMs = 30000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const game = await this.probe("game");
      if (test(game)) return game;
      if (Date.now() > deadline) throw new Error("timed out waiting for " + what + ": " + JSON.stringify(game));
      await sleep(150);
    }
  }

  // The terms on the first start, agreed to; then the main menu.
  async agreeToTerms() {
    const game = await this.waitUntil((g) => g.menu !== undefined, "the menu");
    check(game.menu === MENU_AGREEMENT, "the terms come first: " + JSON.stringify(game));
    await this.press("menu BUTTON_Agree");
    await this.waitUntil((g) => g.menu === MENU_MAIN, "the main menu");
  }

  // A game against the computer with pieces placed by hand, the tutorial's offer declined.
  async startComputerGame() {
    await this.press("menu BUTTON_1");
    const decline = await this.probe("node Dialog2");
    if (decline.found) await this.press("node Dialog2/panel/decline");
    await this.press("menu SELECT_FormationType/left");
    await this.press("menu BUTTON_Start");
    return this.waitUntil((g) => g.scene === 1 && g.mode !== undefined, "the game scene");
  }

  // Places the person's pieces (side `me`) until the free moves begin; the other side places
  // its own.
  async placeByPresses({ touch = false, me = 0 } = {}) {
    const deadline = Date.now() + 120000;
    let presses = 0;
    while (Date.now() < deadline) {
      const game = await this.probe("game");
      if (game.state === FREE_MOVES) return game;
      if (game.player !== me || game.moving) {
        await sleep(200);
        continue;
      }
      if (++presses > 200) break;
      if (!game.selected) {
        // The reserve's buttons in turn until one selects a piece (a spent kind does not).
        for (let n = 1; n <= 12; ++n) {
          const button = await this.probe("reserve " + n);
          if (!button.found) continue;
          await this.press("reserve " + n, { touch });
          if ((await this.probe("game")).selected) break;
        }
        continue;
      }
      await this.press("place", { touch });
    }
    await this.page.screenshot(path.join(screenshots, "placement-stuck.png"));
    throw new Error("the placement did not end: " + JSON.stringify(await this.probe("game")));
  }

  // One move of the person by two presses; resolves once the other side has answered.
  async moveByPresses({ me = 0 } = {}) {
    const before = await this.waitUntil((g) => g.player === me && !g.moving, "the person's turn",
      60000);
    const move = await this.probe("move");
    check(move.found, "the person has a move");
    this.lastMove = move;
    await this.page.click(move.from.x, move.from.y);
    await sleep(200);
    await this.page.click(move.to.x, move.to.y);
    await this.waitUntil((g) => g.turns > before.turns, "the person's move");
    return this.waitUntil((g) => g.turns >= before.turns + 2 && g.player === me && !g.moving,
      "the other side's answer", 60000);
  }
}

// Waits until the page has written its files to IndexedDB.
async function storedFiles(page) {
  await page.waitFor("Module.storage && !Module.storage.writing && Module.storage.writes > 0",
    20000, "the files written to the browser's storage");
}

// The colour of a screenshot's pixel is near `rgb` (per channel).
function near(pixel, rgb, tolerance = 16) {
  return Math.abs(pixel.r - rgb[0]) <= tolerance && Math.abs(pixel.g - rgb[1]) <= tolerance &&
    Math.abs(pixel.b - rgb[2]) <= tolerance;
}

// A child program (stackmate-cli bots) whose output is kept; `done` resolves with its status.
function startProgram(program, args) {
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "pipe"] });
  const run = { output: "", child };
  child.stdout.on("data", (chunk) => { run.output += chunk; });
  child.stderr.on("data", (chunk) => { run.output += chunk; });
  run.done = new Promise((resolve) => child.on("exit", (code) => resolve(code)));
  return run;
}

async function withGame(options, run) {
  const server = await startServer(serverProgram, site);
  const browser = await Browser.launch(options);
  try {
    const page = await browser.newPage(options);
    await page.goto(server.url);
    const game = new GamePage(page, server);
    await game.waitForGame();
    await run(game, page, browser, server);
    check(page.errors.length === 0, "no error in the page's console: " + page.errors.join("\n"));
  } finally {
    await browser.close();
    await server.stop();
  }
}

const CASES = {
  // The page loads, the terms come first, and the main menu follows them; the browser's back
  // button is the game's back key.
  async menu() {
    await withGame({ width: 540, height: 960 }, async (game, page) => {
      await game.agreeToTerms();
      await game.press("menu BUTTON_3");
      await game.waitUntil((g) => g.menu !== MENU_MAIN, "the online panel");
      await page.evaluate("history.back()");
      await game.waitUntil((g) => g.menu === MENU_MAIN, "the back button to close the panel", 10000);
      const title = await page.evaluate("document.title");
      check(title === "Stackmate", "the page's title is Stackmate, not " + title);
      const manifest = await page.evaluate("document.querySelector('link[rel=manifest]').href");
      const response = await page.evaluate(`fetch(${JSON.stringify(manifest)}).then(r => r.json())`);
      check(response.name === "Stackmate" && response.icons.length > 0, "the manifest names the game");
    });
  },

  // Against the computer: placement and free moves by presses, the computer answers, undo.
  async computer() {
    await withGame({ width: 540, height: 960 }, async (game, page) => {
      await game.agreeToTerms();
      await game.startComputerGame();
      await game.placeByPresses({ touch: true });
      await game.moveByPresses();
      const played = await game.moveByPresses();
      await game.press("node BUTTON_Undo");
      await game.waitUntil((g) => g.turns < played.turns, "undo to take moves back");
      await page.screenshot(path.join(screenshots, "computer-540x960.png"));
    });
  },

  // Reload: the agreed terms (a preference) and the game saved when the person went back to
  // the menu (its save slot) are both there again, read from the browser's storage.
  async reload() {
    await withGame({ width: 540, height: 960 }, async (game, page) => {
      await game.agreeToTerms();
      await game.startComputerGame();
      await game.placeByPresses();
      const played = await game.moveByPresses();
      await game.press("node BUTTON_Menu");
      await game.press("node MENU_GameEnded/BUTTON_MainMenu");
      await game.waitUntil((g) => g.scene === 0, "the main menu");
      await storedFiles(page);
      // The data folder under the page's home folder, as on a desktop.
      const saved = await page.evaluate("FS.readdir('/home/web_user/.local/share/stackmate/Save')");
      check(saved.some((name) => name.endsWith(".rpl")), "a save slot was written: " + saved);

      // A mark on the old page tells it from the new one.
      await page.evaluate("window.stackmateBeforeReload = true");
      await page.reload();
      await page.waitFor("!window.stackmateBeforeReload && window.stackmateEvents && " +
        "stackmateEvents.some(e => e.event == 'first-frame')", 30000, "the game after the reload");
      const menu = await game.waitUntil((g) => g.menu !== undefined, "the menu");
      check(menu.menu === MENU_MAIN, "the terms are not asked again after a reload: " + JSON.stringify(menu));
      // Versus Computer offers to continue the saved game; continuing rebuilds it.
      await game.press("menu BUTTON_1");
      check((await game.probe("node Dialog2")).found, "the saved game is offered");
      await game.press("node Dialog2/panel/accept");
      // The save slot keeps the placed position and the free moves after it: the game goes on
      // in the free moves with both moves played (the person's and the computer's).
      await game.waitUntil((g) => g.scene === 1 && g.state === FREE_MOVES && g.turns >= 2,
        "the saved game in its free moves");
      check(played.state === FREE_MOVES, "the game was saved in its free moves");
    });
  },

  // Online: a quick match between the page and a computer player of stackmate-cli bots through
  // the same server; the page places and moves by presses, then leaves, and the game ends when
  // its move clock runs out (30 s here, enough for a busy machine): the bot reports the end.
  async online() {
    const server = await startServer(serverProgram, site, ["--move-limit", "30", "--log-level", process.env.STACKMATE_WEB_SERVER_LOG || "warn"]);
    const browser = await Browser.launch({ width: 540, height: 960 });
    let bot = null;
    try {
      const page = await browser.newPage({ width: 540, height: 960 });
      await page.goto(server.url);
      const game = new GamePage(page, server);
      await game.waitForGame();
      await game.agreeToTerms();
      bot = startProgram(cliProgram, ["bots", "--server", `ws://127.0.0.1:${server.port}`,
        "--seats", "1", "--level", "random", "--send-delay", "0.2", "--seed", "7"]);
      await game.press("menu BUTTON_3");
      await game.press("menu BUTTON_QuickMatch");
      const match = await game.waitUntil((g) => g.scene === 1 && g.side >= 0, "the quick match", 60000);
      await game.placeByPresses({ me: match.side });
      try {
        await game.moveByPresses({ me: match.side });
      } catch (error) {
        console.log("the server's log:\n" + server.log());
        console.log("the position:\n" + (await game.probe("position")).text);
        throw error;
      } finally {
        await page.screenshot(path.join(screenshots, "online-540x960.png"));
      }
      check(!(await game.probe("game")).ended, "the game was still on when the page left");
      await game.press("node BUTTON_Menu");
      await game.press("node MENU_GameEnded/BUTTON_MainMenu");
      const status = await Promise.race([bot.done, sleep(60000).then(() => "timeout")]);
      check(status === 0, `the bot's game ended (status ${status}):\n${bot.output}`);
      check(/game 1 winner \w+ reason \w+ plies \d+/.test(bot.output), "the bot reports the game: " + bot.output);
      check(page.errors.length === 0, "no error in the page's console: " + page.errors.join("\n"));
    } finally {
      if (bot && bot.child.exitCode === null) {
        bot.child.kill("SIGTERM");
        console.log("the bot's output:\n" + bot.output);
      }
      await browser.close();
      await server.stop();
    }
  },

  // A watcher in the page: two computer players of stackmate-cli bots play in a private room of
  // a known name; the page types the name and watches their turns arrive.
  async watcher() {
    const server = await startServer(serverProgram, site);
    const browser = await Browser.launch({ width: 540, height: 960 });
    let bots = null;
    try {
      const page = await browser.newPage({ width: 540, height: 960 });
      await page.goto(server.url);
      const game = new GamePage(page, server);
      await game.waitForGame();
      await game.agreeToTerms();
      bots = startProgram(cliProgram, ["bots", "--server", `ws://127.0.0.1:${server.port}`,
        "--private", "--room", "watchme7", "--level", "random", "--send-delay", "0.3",
        "--max-plies", "90", "--seed", "3"]);
      await game.press("menu BUTTON_3");
      await game.press("menu INPUTTEXT_Room");
      await page.type("watchme7");
      await sleep(300);
      await game.press("menu BUTTON_Spectate");
      const watched = await game.waitUntil((g) => g.scene === 1 && g.turns > 0, "the watched game", 60000);
      check(watched.side === -1, "the page watches, it plays no side: " + JSON.stringify(watched));
      await game.waitUntil((g) => g.turns >= watched.turns + 6, "the players' turns to arrive", 60000);
      await page.screenshot(path.join(screenshots, "watcher-540x960.png"));
      const status = await Promise.race([bots.done, sleep(120000).then(() => "timeout")]);
      check(status === 0, `the bots' game ended (status ${status}):\n${bots.output}`);
      check(page.errors.length === 0, "no error in the page's console: " + page.errors.join("\n"));
    } finally {
      if (bots && bots.child.exitCode === null) {
        bots.child.kill("SIGTERM");
        console.log("the bots' output:\n" + bots.output);
      }
      await browser.close();
      await server.stop();
    }
  },

  // The main menu at the phone's portrait size and then, the same page resized, at a wide
  // screen's: the canvas follows the viewport; each screenshot is checked by pixels (the menu's
  // background at the edges, the first button in the primary colour where the game says it is).
  async screenshots() {
    await withGame({ width: 540, height: 960 }, async (game, page) => {
      await game.agreeToTerms();
      for (const [width, height] of [[540, 960], [1920, 1080]]) {
        if (page.width !== width) {
          await page.resize(width, height);
          await page.waitFor(`document.getElementById("canvas").width == ${width}`, 10000,
            "the canvas to follow the viewport");
        }
        await sleep(800);
        const file = await page.screenshot(path.join(screenshots, `menu-${width}x${height}.png`));
        const shot = readPng(file);
        check(shot.width === width && shot.height === height, `a ${width}x${height} screenshot`);
        const button = await game.probe("menu BUTTON_1");
        check(button.found, "the first button is shown");
        const primary = shot.at(button.x, button.y);
        check(primary.b > primary.r + 60, `the first button is blue at ${width}x${height}: ${JSON.stringify(primary)}`);
        for (const [x, y] of [[2, 2], [width - 3, height / 2]]) {
          const edge = shot.at(x, y);
          check(near(edge, [27, 28, 32], 20), `the menu's background at ${x},${y}: ${JSON.stringify(edge)}`);
        }
      }
    });
  },
};

(async () => {
  if (!fs.existsSync(path.join(site || "", "index.html"))) {
    const why = `no browser build in ${site} (make web builds it)`;
    // Skipped (77) unless the browser tests must run.
    if (process.env.STACKMATE_WEB_TESTS === "1") throw new Error(why);
    console.log(`browser case ${caseName}: skipped: ${why}`);
    process.exit(77);
  }
  const run = CASES[caseName];
  if (!run) throw new Error("no browser case " + caseName + " (" + Object.keys(CASES).join(", ") + ")");
  const started = Date.now();
  await run();
  console.log(`browser case ${caseName}: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
})().catch((error) => {
  console.error(`browser case ${caseName}: ${error.stack || error}`);
  process.exit(1);
});
