// The browser build's figures, measured in headless chromium on this machine:
//   node measure.js SERVER SITE BENCH_SITE NATIVE_MASTER_NODES
// - transfer: the bytes every file of the page took on the wire (compressed), all together;
// - first frame: from the navigation's start to the game's first drawn frame;
// - idle CPU: the CPU time of all of chromium's processes over 20 s on the main menu, as a share
//   of one core;
// - Master: nodes a second of the same fixed-depth searches in the page and natively.
"use strict";

const { execFileSync } = require("child_process");
const path = require("path");
const { Browser, sleep } = require("../../tests/web/devtools.js");
const { startServer } = require("../../tests/web/game_server.js");

const [serverProgram, site, benchSite, nativeMasterNodes] = process.argv.slice(2);
const IDLE_SECONDS = 20;

async function cpuSeconds(browser) {
  const { processInfo } = await browser.send("SystemInfo.getProcessInfo");
  return processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
}

async function pageFigures() {
  const server = await startServer(serverProgram, site);
  const browser = await Browser.launch({ width: 540, height: 960 });
  try {
    const page = await browser.newPage({ width: 540, height: 960 });
    await page.goto(server.url);
    await page.waitFor("window.stackmateEvents && stackmateEvents.some(e => e.event == 'first-frame')",
      30000, "the first frame");
    const firstFrame = await page.evaluate(
      "stackmateEvents.find(e => e.event == 'first-frame').ms");
    const transfer = await page.evaluate(`(function () {
      var entries = performance.getEntriesByType("navigation").concat(
        performance.getEntriesByType("resource"));
      return entries.map(function (e) { return [e.name.split("/").pop() || "/", e.transferSize]; });
    })()`);
    // The terms agreed to: the main menu, left alone.
    const agree = await page.evaluate("stackmateProbe('menu BUTTON_Agree')");
    await page.click(agree.x, agree.y);
    await sleep(3000);
    const before = await cpuSeconds(browser);
    await sleep(IDLE_SECONDS * 1000);
    const idle = (await cpuSeconds(browser) - before) / IDLE_SECONDS;
    return { firstFrame, transfer, idle };
  } finally {
    await browser.close();
    await server.stop();
  }
}

async function masterInPage(depth) {
  const server = await startServer(serverProgram, benchSite);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.goto(server.url + "master_nodes.html?depth=" + depth);
    return await page.waitFor("window.masterNodes", 600000, "the page's searches");
  } finally {
    await browser.close();
    await server.stop();
  }
}

function nps(line) {
  const found = /nps (\d+)/.exec(line || "");
  return found ? Number(found[1]) : NaN;
}

(async () => {
  const figures = await pageFigures();
  let total = 0;
  for (const [name, bytes] of figures.transfer) {
    console.log(`  ${name} ${bytes} bytes`);
    total += bytes;
  }
  console.log(`transfer ${(total / 1e6).toFixed(2)} MB (${total} bytes, compressed, ${figures.transfer.length} files)`);
  console.log(`first frame ${Math.round(figures.firstFrame)} ms after the navigation's start`);
  console.log(`idle CPU on the menu ${(figures.idle * 100).toFixed(2)} % of a core over ${IDLE_SECONDS} s`);
  const depth = "3";
  const web = await masterInPage(depth);
  const native = execFileSync(nativeMasterNodes, [depth], { encoding: "utf8" }).trim();
  console.log(`Master in the page: ${web}`);
  console.log(`Master native:      ${native}`);
  console.log(`Master nodes a second, page / native: ${(nps(web) / nps(native)).toFixed(2)}`);
})().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
