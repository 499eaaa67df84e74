"use strict";
// Static web servers for the site tests, on the loopback: python3 -m
// http.server on a port of its own choosing, serving one folder as it lies;
// or nginx with the settings the web README gives.

const fs = require("fs");
const net = require("net");
const { freePort } = require("./engines.cjs");
const path = require("path");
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

// nginx with the configuration given ({root} and {port} in it filled in), serving root/www, once it
// answers: the server and its port.
async function startNginx(nginx, config, root) {
  const port = await freePort();
  const file = path.join(root, "nginx.conf");
  fs.writeFileSync(file, config.replaceAll("{root}", root).replaceAll("{port}", String(port)));
  const server = spawn(nginx, ["-p", root, "-c", file], { stdio: "ignore" });
  for (let tries = 0; tries < 300 && server.exitCode === null; tries++) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, "127.0.0.1", () => resolve(Boolean(socket.end())));
      socket.on("error", () => resolve(false));
    });
    if (open) return { server, port };
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  server.kill();
  throw new Error(`nginx never answered on port ${port}`);
}

module.exports = { startServer, stopServer, startNginx };
