#!/usr/bin/env node
// A small static file server for the browser build: `node tools/web/serve.js [folder]`.
// Listens on WEB_HOST (default 127.0.0.1; 0.0.0.0 for a phone on the same network) and WEB_PORT
// (default 8080; 0 picks a free port) and prints the address to open. Also used by the browser tests.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const os = require("os");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".json": "application/json", ".data": "application/octet-stream", ".ttf": "font/ttf", ".svg": "image/svg+xml",
  ".png": "image/png", ".css": "text/css; charset=utf-8",
};

// Serves `root`; resolves with the server once it listens.
function serve(root, host = "127.0.0.1", port = 0) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.join(root, path.normalize(rel));
    // Only files inside the folder are served.
    if (!file.startsWith(root + path.sep) || (req.method !== "GET" && req.method !== "HEAD")) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      res.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": st.size,
        "Cache-Control": "no-cache",
      });
      if (req.method === "HEAD") res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2] || "build-web";
  const host = process.env.WEB_HOST || "127.0.0.1";
  const port = Number(process.env.WEB_PORT || 8080);
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error(`serve: ${root}/index.html is missing (make web builds it)`);
    process.exit(2);
  }
  serve(root, host, port).then((server) => {
    const p = server.address().port;
    console.log(`Noodle March is served from ${root}/ at http://${host === "0.0.0.0" ? "127.0.0.1" : host}:${p}/`);
    if (host === "0.0.0.0" || host === "::") {
      for (const list of Object.values(os.networkInterfaces()))
        for (const a of list || [])
          if (a.family === "IPv4" && !a.internal) console.log(`  on the same network: http://${a.address}:${p}/`);
    }
    console.log("Ctrl+C stops the server.");
  }, (e) => {
    console.error(`serve: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
