#!/usr/bin/env node
// The browser build's budgets.
//   node tools/web/budget.js size <served-folder>
//       the whole download (every served file gzip-compressed, as a server sends it)
//   node tools/web/budget.js bench <served-folder> <desktop-binary>
//       also navigation to the first menu frame in headless chromium, and a game frame's cost
//       in the browser beside the desktop's, as `bench:` lines
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const BUDGET_BYTES = 4 * 1024 * 1024;
const MENU_BUDGET_MS = 1500;

function files(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...files(p));
    else if (e.isFile()) out.push(p);
  }
  return out;
}

function downloadSize(dir) {
  const each = files(dir).map((f) => ({ file: path.relative(dir, f), raw: fs.statSync(f).size,
    gzip: zlib.gzipSync(fs.readFileSync(f), { level: 9 }).length }));
  return { each, total: each.reduce((s, e) => s + e.gzip, 0) };
}

function verdict(figure, value, unit, goal) {
  console.log(`bench: ${figure} ${Number(value.toPrecision(4))} ${unit} goal <= ${goal} ${value <= goal ? "ok" : "over"}`);
}

function sizeReport(dir) {
  const { each, total } = downloadSize(dir);
  const parts = each.map((e) => `${e.file} ${(e.gzip / 1024).toFixed(0)} KiB`).join(", ");
  console.log(`web: ${dir}: download ${(total / 1048576).toFixed(2)} MiB gzip-compressed (${parts}); ` +
    `budget ${BUDGET_BYTES / 1048576} MiB: ${total <= BUDGET_BYTES ? "ok" : "OVER"}`);
  return total;
}

// The desktop's frame: the same game, headless, frames back to back; the time per frame while a
// game runs (frames 200-600, after the tap on Single Player at frame 20).
function nativeFrameMs(binary) {
  const { execFileSync } = require("child_process");
  const os = require("os");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "noodle-bench-"));
  const run = (frames) => {
    fs.writeFileSync(path.join(dir, "s.txt"), "20 tap 400 396\n");
    const t0 = process.hrtime.bigint();
    execFileSync(binary, ["--headless", "--size", "800x480", "--seed", "7", "--online", "no", "--store-dir", dir,
      "--script", path.join(dir, "s.txt"), "--frames", String(frames)], { stdio: "ignore", timeout: 120000 });
    return Number(process.hrtime.bigint() - t0) / 1e6;
  };
  const a = run(200), b = run(600);
  fs.rmSync(dir, { recursive: true, force: true });
  return (b - a) / 400;
}

async function bench(dir, binary) {
  const total = sizeReport(dir);
  const { Session, sleep } = require("../../tests/web/browser.js");
  const menu = [];
  let webFrame = 0;
  for (let i = 0; i < 3; ++i) {
    const s = await Session.open(dir);
    try {
      await s.page.goto(`${s.base}?size=800x480&seed=7&online=no`);
      await s.waitMenu();
      menu.push(await s.page.evaluate("window.noodle.menuMs"));
      if (i === 0) {
        await s.tap(400, 396);
        await s.until((t) => t.playing, "a game");
        await s.frames(180);
        await s.page.evaluate("window.noodle.frameCost()");
        await s.frames(400);
        webFrame = await s.page.evaluate("window.noodle.frameCost()");
      }
    } finally {
      await s.close();
    }
    await sleep(100);
  }
  menu.sort((a, b) => a - b);
  verdict("web-download-gzip", total / 1048576, "MiB", BUDGET_BYTES / 1048576);
  verdict("web-first-menu-frame", menu[1], "ms", MENU_BUDGET_MS);
  const native = binary && fs.existsSync(binary) ? nativeFrameMs(binary) : NaN;
  console.log(`web: a game frame costs ${webFrame.toFixed(2)} ms in the browser (the game's frame events and ` +
    `drawing, WebGL on SwiftShader) and ${native.toFixed(2)} ms on the desktop build (a whole headless frame, llvmpipe)`);
}

module.exports = { downloadSize, BUDGET_BYTES };

if (require.main === module) {
  const [mode, dir, binary] = process.argv.slice(2);
  if (mode === "size") {
    sizeReport(dir || "build-web");
  } else if (mode === "bench") {
    bench(dir || "build-web", binary).catch((e) => {
      console.error(`web-bench: ${e.message}`);
      process.exit(1);
    });
  } else {
    console.error("usage: budget.js size|bench <served-folder> [desktop-binary]");
    process.exit(2);
  }
}
