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

  // Places the person's pieces (side 0) until the free moves begin; the computer places its own.
  async placeByPresses({ touch = false } = {}) {
    const deadline = Date.now() + 120000;
    let presses = 0;
    while (Date.now() < deadline) {
      const game = await this.probe("game");
      if (game.state === FREE_MOVES) return game;
      if (game.player !== 0 || game.moving) {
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

  // One move of the person by two presses; resolves once the computer has answered.
  async moveByPresses() {
    const before = await this.waitUntil((g) => g.player === 0 && !g.moving, "the person's turn");
    const move = await this.probe("move");
    check(move.found, "the person has a move");
    await this.page.click(move.from.x, move.from.y);
    await sleep(200);
    await this.page.click(move.to.x, move.to.y);
    await this.waitUntil((g) => g.turns > before.turns, "the person's move");
    return this.waitUntil((g) => g.turns >= before.turns + 2 && g.player === 0 && !g.moving,
      "the computer's answer", 60000);
  }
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
  // The page loads, the terms come first, and the main menu follows them.
  async menu() {
    await withGame({ width: 540, height: 960 }, async (game, page) => {
      await game.agreeToTerms();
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
};

(async () => {
  const run = CASES[caseName];
  if (!run) throw new Error("no browser case " + caseName + " (" + Object.keys(CASES).join(", ") + ")");
  const started = Date.now();
  await run();
  console.log(`browser case ${caseName}: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
})().catch((error) => {
  console.error(`browser case ${caseName}: ${error.stack || error}`);
  process.exit(1);
});
