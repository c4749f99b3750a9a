// stackmate-server with the browser build's page, on a free loopback port, for the browser
// tests; stopped by its process id.
"use strict";

const { spawn } = require("child_process");

async function startServer(serverProgram, webRoot, extraArguments = []) {
  const child = spawn(serverProgram,
    ["--host", "127.0.0.1", "--port", "0", "--web-root", webRoot,
      ...(extraArguments.includes("--log-level") ? [] : ["--log-level", "warn"]), ...extraArguments],
    { stdio: ["ignore", "pipe", "pipe"] });
  let errors = "";
  child.stderr.on("data", (chunk) => { errors += chunk; });
  const port = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("the server did not start: " + errors)), 10000);
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const found = /listening on [^:]+:(\d+)/.exec(text);
      if (found) {
        clearTimeout(timer);
        resolve(Number(found[1]));
      }
    });
    child.on("exit", (code) => reject(new Error(`the server exited (${code}): ${errors}`)));
  });
  child.stdout.resume();
  return {
    port,
    url: `http://127.0.0.1:${port}/`,
    log: () => errors,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once("exit", resolve);
      child.kill("SIGTERM");
    }),
  };
}

module.exports = { startServer };
