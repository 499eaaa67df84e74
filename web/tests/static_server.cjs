"use strict";
// A static web server for the site tests: python3 -m http.server on the
// loopback, on a port of its own choosing, serving one folder as it lies.

const { spawn } = require("child_process");

// The server on a port of its own choosing, and the port it says it took.
function startServer(python, site) {
  const server = spawn(python, ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  const port = new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (data) => {
      said += data;
      const found = / port (\d+) /.exec(said);
      if (found) resolve(Number(found[1]));
    });
    server.on("exit", (code) => reject(new Error(`the server ended (${code}): ${said}`)));
  });
  return { server, port };
}

async function stopServer(server) {
  const ended = new Promise((resolve) => server.on("exit", resolve));
  server.kill();
  await ended;
}

module.exports = { startServer, stopServer };
