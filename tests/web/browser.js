// What the browser tests and the budget measurements share: the served build folder on 127.0.0.1,
// the system's chromium (headless, WebGL on SwiftShader) driven through puppeteer-core, touches
// sent as real touch events through the DevTools protocol, and the page's trace.
"use strict";
const path = require("path");
const fs = require("fs");
const puppeteer = require("puppeteer-core");
const { serve } = require("../../tools/web/serve.js");

const ROOT = path.resolve(__dirname, "../..");

function chromiumPath() {
  for (const p of [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && fs.existsSync(p)) return p;
  throw new Error("no chromium found (tools/install-deps.sh installs it)");
}

class Session {
  // `folder`: the served build; every page of the session is loaded from it.
  // `extraArgs`: more chromium switches.
  static async open(folder = path.join(ROOT, "build-web"), extraArgs = []) {
    if (!fs.existsSync(path.join(folder, "index.html"))) throw new Error(`${folder}/index.html is missing: make web`);
    const s = new Session();
    s.server = await serve(folder, "127.0.0.1", 0);
    s.base = `http://127.0.0.1:${s.server.address().port}/index.html`;
    s.browser = await puppeteer.launch({
      executablePath: chromiumPath(),
      headless: true,
      args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--no-first-run", "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             ...extraArgs],
      protocolTimeout: 60000,
    });
    s.page = await s.browser.newPage();
    s.console = [];
    s.page.on("console", (m) => s.console.push(m.text()));
    s.page.on("pageerror", (e) => s.console.push("page error: " + e.message));
    await s.page.setViewport({ width: 800, height: 480, hasTouch: true });
    s.cdp = await s.page.createCDPSession();
    return s;
  }

  async close() {
    if (this.browser) await this.browser.close();
    if (this.server) this.server.close();
  }

  // Loads the page with these query parameters and waits for the menu's first frame.
  async load(query = {}) {
    const q = new URLSearchParams({ size: "800x480", ...query });
    await this.page.goto(`${this.base}?${q}`);
    await this.waitMenu();
  }

  async reload() {
    await this.page.reload();
    await this.waitMenu();
  }

  // The menu's first frame, and the frames its buttons take to come in (taps before frame 20 may
  // land on nothing yet, as in the desktop's scripted runs).
  async waitMenu() {
    await this.page.waitForFunction("window.noodle && window.noodle.menuMs && window.noodle.frame() >= 20",
      { timeout: 60000 });
  }

  // The trace line of the last finished frame.
  async trace() {
    const text = await this.page.evaluate("window.noodle.trace()");
    return text ? JSON.parse(text) : null;
  }

  async frame() {
    return this.page.evaluate("window.noodle.frame()");
  }

  // Waits, frame by frame, until `test(trace)` holds; returns that trace.
  async until(test, what, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    let last = null;
    while (Date.now() < end) {
      last = await this.trace();
      if (last && test(last)) return last;
      await sleep(30);
    }
    throw new Error(`timed out waiting for ${what}; last trace: ${JSON.stringify(last).slice(0, 400)}`);
  }

  async frames(n) {
    const target = (await this.frame()) + n;
    await this.page.waitForFunction(`window.noodle.frame() >= ${target}`, { timeout: 60000, polling: 10 });
  }

  // Touch points in CSS pixels of the page: [{id, x, y}].
  async touch(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 1, radiusY: 1, force: 1 })),
    });
  }

  // A tap with one finger, held for a couple of frames.
  async tap(x, y) {
    await this.touch("touchStart", [{ id: 1, x, y }]);
    await this.frames(2);
    await this.touch("touchEnd", []);
    await this.frames(2);
  }

  // Waits until the store in localStorage satisfies `test` (the game writes its settings a little
  // after it changes them); returns it.
  async waitStore(key, test, what, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    let store = null;
    while (Date.now() < end) {
      try {
        store = await this.localStore(key);
      } catch (e) {
        store = null;  // not JSON (yet)
      }
      if (store && test(store)) return store;
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${what}; ${key} holds ${JSON.stringify(store)}`);
  }

  async localStore(key) {
    const text = await this.page.evaluate((k) => window.localStorage.getItem(k), key);
    return text === null ? null : JSON.parse(text);
  }
}

// The player's snake (id 1) in a trace line, or null.
function player(trace) {
  return (trace.snakes || []).find((s) => s.id === 1) || null;
}

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

module.exports = { Session, player, sleep, ROOT };
