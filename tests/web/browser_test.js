#!/usr/bin/env node
// The game in the real browser, played by touch: `node browser_test.js <case>` runs one case
// (CTest runs each as a test of its own), `node browser_test.js` runs them all. Touches are
// real touch events at the places on the canvas where a player's finger goes (800 x 480 CSS
// pixels at density 1); the page's trace tells what the game made of them.
"use strict";
const assert = require("assert/strict");
const path = require("path");
const fs = require("fs");
const os = require("os");
const { execFileSync } = require("child_process");
const { Session, player, ROOT } = require("./browser.js");

// Places on the 800 x 480 menu and game (the same as the desktop's end-to-end tests).
const MULTIPLAYER = [400, 285];
const SINGLE_PLAYER = [400, 396];
const SKINS = [730, 420];
const SETTINGS = [60, 420];
const NEXT_SKIN = [614, 240];
const SELECT = [400, 390];
const JOYSTICK_CHOICE = [580, 250];
const CONTINUE = [400, 390];
const NAME_FIELD = [400, 215];
const BOOST = [700, 380];  // 100 in from the bottom-right corner

const START = { seed: "7", "fixed-step-ms": "16.667", "start-time": "1767225600000", online: "no" };

// The smallest difference between two headings, in radians.
function turn(a, b) {
  const d = (((b - a) % (2 * Math.PI)) + 3 * Math.PI) % (2 * Math.PI) - Math.PI;
  return Math.abs(d);
}

async function startSinglePlayer(s, query = START) {
  await s.load(query);
  const menu = await s.trace();
  assert.equal(menu.playing, false, "the menu first");
  await s.tap(...SINGLE_PLAYER);
  return s.until((t) => t.playing && t.single && player(t), "a single-player game with the player's snake");
}

const cases = {
  async single_player_tap_starts_a_game(s) {
    const t = await startSinglePlayer(s);
    assert.equal(t.multiplayer, false);
    assert.ok(t.snake_count > 1, "bots in the arena");
  },

  // Arrow steering: the finger's displacement turns the arrow, and the snake heads along it.
  async a_drag_steers_and_a_second_finger_on_boost_boosts(s) {
    await startSinglePlayer(s);
    await s.frames(10);
    const before = player(await s.trace()).ang;
    const side = before + Math.PI / 2;  // a quarter turn from where the snake heads
    const from = { id: 1, x: 250, y: 200 };
    await s.touch("touchStart", [from]);
    for (let i = 1; i <= 10; ++i) {
      await s.touch("touchMove", [{ id: 1, x: from.x + 16 * i * Math.cos(side), y: from.y + 16 * i * Math.sin(side) }]);
      await s.frames(1);
    }
    await s.frames(40);
    const held = { id: 1, x: from.x + 160 * Math.cos(side), y: from.y + 160 * Math.sin(side) };
    const steered = player(await s.trace());
    assert.ok(turn(before, steered.ang) > 0.5, `the heading turned: ${before} -> ${steered.ang}`);
    assert.equal((await s.trace()).boosting, false, "no boost with one finger");

    // A second finger on the boost button, the first still down.
    await s.touch("touchStart", [held, { id: 2, x: BOOST[0], y: BOOST[1] }]);
    await s.until((t) => t.boosting === true, "the boost");
    await s.touch("touchEnd", []);
    await s.until((t) => t.boosting === false, "the boost to end with the fingers");
  },

  async the_game_ends_the_menu_returns_and_the_best_score_is_stored(s) {
    // 40 ms frames: the game runs at its largest step, so the player's end comes soon.
    await startSinglePlayer(s, { ...START, "fixed-step-ms": "40" });
    const over = await s.until((t) => t.dead_mtm !== -1, "the player's end", 120000);
    assert.ok(over.score !== null);
    const menu = await s.until((t) => !t.playing && t.snakes.length === 0, "the menu after the game", 60000);
    assert.equal(menu.dead_mtm, -1);
    const store = await s.waitStore("NoodleMarch", (x) => "best_score" in x, "best_score in localStorage");
    assert.equal(typeof store.best_score, "string");
  },

  async skin_and_steering_mode_survive_a_reload(s) {
    await s.load(START);
    await s.tap(...SKINS);
    await s.until((t) => t.choosing_skin, "the skin chooser");
    await s.frames(130);  // the chooser slides in
    await s.tap(...NEXT_SKIN);
    await s.frames(10);
    await s.tap(...SELECT);
    await s.until((t) => !t.choosing_skin, "the chooser to close");
    await s.frames(100);
    await s.tap(...SETTINGS);
    await s.until((t) => t.settings, "the settings panel");
    await s.frames(40);
    await s.tap(...JOYSTICK_CHOICE);
    await s.until((t) => t.control_mode === 3, "joystick steering");
    await s.tap(...CONTINUE);
    await s.until((t) => !t.settings, "the panel to close");
    const store = await s.waitStore("NoodleMarch", (x) => x.control_mode === "3", "the steering mode stored");
    const skin = Number(store.snakercv123);
    assert.ok(skin > 0, `a skin other than the first was stored: ${JSON.stringify(store)}`);

    await s.reload();
    assert.equal((await s.trace()).control_mode, 3, "the steering mode after the reload");
    await s.frames(30);
    await s.tap(...SINGLE_PLAYER);
    const game = await s.until((t) => t.playing && player(t), "a game after the reload");
    assert.equal(player(game).skin, skin, "the chosen skin after the reload");
    assert.equal(game.control_mode, 3);
  },

  async multiplayer_offline_shows_no_internet_in_an_html_dialog(s) {
    await s.load({ ...START, online: "no" });
    await s.tap(...MULTIPLAYER);
    const t = await s.until((x) => x.dialog !== null, "a dialog");
    assert.equal(t.dialog, "No Internet!");
    const shown = await s.page.evaluate(() => {
      const d = document.getElementById("dialog");
      return { open: d.open, title: d.querySelector("h1").textContent, buttons: d.querySelectorAll("button").length };
    });
    assert.deepEqual(shown, { open: true, title: "No Internet!", buttons: 1 });
    // The frames go on under the dialog.
    const f = await s.frame();
    await s.frames(5);
    assert.ok((await s.frame()) >= f + 5);
    // A tap on its button answers it.
    const b = await s.page.evaluate(() => {
      const r = document.querySelector("#dialog button").getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    });
    await s.tap(b[0], b[1]);
    await s.until((x) => x.dialog === null, "the dialog to close");
    assert.equal(await s.page.evaluate(() => document.getElementById("dialog").open), false);
    assert.equal((await s.trace()).playing, false, "the menu stays");
  },

  async a_name_typed_into_the_html_field_is_stored_by_multiplayer(s) {
    await s.load({ ...START, online: "yes" });
    await s.tap(...NAME_FIELD);
    await s.page.waitForFunction(() => document.activeElement && document.activeElement.id === "name", { timeout: 10000 });
    assert.equal(await s.page.evaluate(() => document.getElementById("name").value), "", "the placeholder made way");
    await s.page.keyboard.type("Tester\u00e9~");  // the field allows printable ASCII only
    await s.frames(3);
    assert.equal(await s.page.evaluate(() => document.getElementById("name").value), "Tester~");
    await s.tap(...MULTIPLAYER);
    await s.until((t) => t.playing && t.multiplayer, "a multiplayer game");
    await s.waitStore("NoodleMarch", (x) => x.Name === "Tester~", "the name in localStorage");
  },

  // The desktop's keys work on the page: Enter plays, Space boosts, Escape is Back (and answers the
  // dialog it opens with its last button, as on the desktop).
  async keys_play_and_escape_is_back(s) {
    await s.load(START);
    await s.page.keyboard.press("Enter");
    await s.until((t) => t.playing && t.single && player(t), "a game from Enter");
    await s.page.keyboard.down(" ");
    await s.until((t) => t.boosting, "the boost from Space");
    await s.page.keyboard.up(" ");
    await s.until((t) => !t.boosting, "the boost to end with the key");
    await s.page.keyboard.press("Escape");
    await s.until((t) => t.dialog === "Exit!", "the exit question");
    assert.equal(await s.page.evaluate(() => document.getElementById("dialog").open), true);
    await s.page.keyboard.press("Escape");
    await s.until((t) => t.dialog === null, "the question answered");
    await s.frames(10);
    const t = await s.trace();
    assert.ok(t.playing && !player(t).dead, "No: the game goes on");
  },

  // The privacy link opens in a new tab; the game's page stays.
  async the_privacy_link_opens_a_new_tab(s) {
    await s.load(START);
    const opened = s.browser.waitForTarget((t) => t.url().endsWith("/privacy-policy"), { timeout: 30000 });
    await s.touch("touchStart", [{ id: 1, x: 745, y: 27 }]);
    await s.frames(2);
    await s.touch("touchEnd", []);
    await opened;  // in front of the game's page, which now stops drawing
    await s.page.bringToFront();
    await s.frames(5);
    assert.ok(s.page.url().includes("/index.html"), "the game's page is still the game");
    assert.equal((await s.trace()).paused, false, "back in front, the game runs");
  },

  // Without `online` the page asks the browser (navigator.onLine).
  async a_browser_offline_is_no_internet(s) {
    await s.load({ seed: "7", "fixed-step-ms": "16.667" });
    await s.page.setOfflineMode(true);
    assert.equal(await s.page.evaluate(() => navigator.onLine), false);
    await s.tap(...MULTIPLAYER);
    await s.until((t) => t.dialog === "No Internet!", "No Internet!");
    await s.page.setOfflineMode(false);
  },

  // A lost WebGL context draws nothing; given back, every texture is made again.
  async a_lost_webgl_context_comes_back_with_every_picture(s) {
    await s.load(START);
    const bright = () => s.page.evaluate(() => {
      const c = document.createElement("canvas");
      c.width = 800; c.height = 480;
      const g = c.getContext("2d");
      g.drawImage(document.getElementById("canvas"), 0, 0);
      const d = g.getImageData(0, 0, 800, 480).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 600) ++n;
      return n;
    });
    const before = await bright();
    assert.ok(before > 2000, `the menu's white name bar and texts: ${before}`);
    await s.page.evaluate(() => {
      window.loseContext = document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
      window.loseContext.loseContext();
    });
    await s.frames(5);
    await s.page.evaluate(() => window.loseContext.restoreContext());
    await s.frames(10);
    const after = await bright();
    assert.ok(Math.abs(after - before) < before * 0.05, `the same menu again: ${before} then ${after} bright pixels`);
    await s.tap(...SINGLE_PLAYER);
    await s.until((t) => t.playing, "a game after the loss");
  },

  // Headless chromium keeps its page visible; the page is told it is hidden the way a browser
  // tells it (document.hidden and a visibilitychange event).
  async a_hidden_page_pauses_and_a_shown_one_resumes(s) {
    await startSinglePlayer(s);
    const setHidden = (hidden) =>
      s.page.evaluate((h) => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    await s.page.keyboard.down(" ");
    await s.until((t) => t.boosting, "the boost from Space");
    await setHidden(true);
    const paused = await s.until((t) => t.paused === true, "the pause");
    await s.frames(20);
    const still = await s.trace();
    assert.equal(still.paused, true);
    assert.equal(player(still).x, player(paused).x, "the world stands still while hidden");
    await setHidden(false);
    await s.until((t) => t.paused === false, "the game to resume");
    await s.frames(20);
    assert.equal((await s.trace()).boosting, false, "Space, held when the page hid, came up");
    assert.notEqual(player(await s.trace()).x, player(paused).x, "the world moves again");
  },

  async stores_in_local_storage_and_a_broken_one_is_kept_once(s) {
    // A stored value that is no store: kept once under NoodleMarch.bad, the game starts afresh.
    // The values are put in from a page of the same site without the game, which would write its
    // own store over them when it goes.
    const blank = s.base.replace("/index.html", "/no-game-here");
    const put = async (text) => {
      await s.page.goto(blank);
      await s.page.evaluate((t) => localStorage.setItem("NoodleMarch", t), text);
      await s.page.goto(`${s.base}?size=800x480`);
      await s.waitMenu();
    };
    await s.page.goto(blank);
    await s.page.evaluate(() => localStorage.clear());
    await put("{broken");
    assert.equal(await s.page.evaluate(() => localStorage.getItem("NoodleMarch.bad")), "{broken");
    await s.tap(...SKINS);
    await s.until((t) => t.choosing_skin, "the skin chooser");
    await s.waitStore("NoodleMarch", (x) => typeof x === "object" && !Array.isArray(x), "the store written again as JSON");
    // A second broken value does not replace the first one kept.
    await put("[1]");
    assert.equal(await s.page.evaluate(() => localStorage.getItem("NoodleMarch.bad")), "{broken");
  },

  // The same inputs at the same frames give the desktop build's trace and, within a tolerance,
  // its picture: the menu, and a game 60 frames after the tap on Single Player.
  async the_menu_and_a_game_look_and_run_as_on_the_desktop(s) {
    const native = process.env.NOODLE_BINARY || path.join(ROOT, "build", "noodlemarch");
    if (!fs.existsSync(native)) throw new Error(`${native} is missing: make game`);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "noodle-web-"));
    const MENU_AT = 19, TAP_AT = 20, GAME_AT = 80;
    fs.mkdirSync(path.join(dir, "store"));
    fs.writeFileSync(path.join(dir, "script.txt"),
      `${MENU_AT} shot ${dir}/menu.png\n${TAP_AT} tap ${SINGLE_PLAYER.join(" ")}\n${GAME_AT} shot ${dir}/game.png\n`);
    execFileSync(native, ["--headless", "--size", "800x480", "--seed", START.seed, "--fixed-step-ms", START["fixed-step-ms"],
      "--start-time", START["start-time"], "--online", "no", "--store-dir", path.join(dir, "store"),
      "--script", path.join(dir, "script.txt"), "--trace", path.join(dir, "trace.jsonl"), "--frames", String(GAME_AT + 1)],
      { stdio: ["ignore", "ignore", "pipe"], timeout: 60000 });
    const desktop = fs.readFileSync(path.join(dir, "trace.jsonl"), "utf8").trim().split("\n");

    // The browser, frame for frame: the tap goes down before frame TAP_AT runs and comes up
    // before the next, as the desktop's script delivers it.
    await s.page.goto(`${s.base}?${new URLSearchParams({ size: "800x480", ...START })}`);
    await s.page.waitForFunction("window.noodle && window.noodle.frame() > 0 && window.noodle.frame() < 15", { timeout: 30000, polling: 1 });
    const holdAt = async (n) => {
      await s.page.evaluate((f) => window.noodle.hold(f), n);
      await s.page.waitForFunction(`window.noodle.frame() === ${n}`, { timeout: 30000, polling: 5 });
      return s.page.evaluate("window.noodle.trace()");
    };
    const menuLine = await holdAt(MENU_AT + 1);
    const menuShot = await s.page.screenshot({ encoding: "base64" });
    await holdAt(TAP_AT);
    await s.touch("touchStart", [{ id: 1, x: SINGLE_PLAYER[0], y: SINGLE_PLAYER[1] }]);
    await holdAt(TAP_AT + 1);
    await s.touch("touchEnd", []);
    const gameLine = await holdAt(GAME_AT + 1);
    const gameShot = await s.page.screenshot({ encoding: "base64" });
    fs.writeFileSync(path.join(dir, "web-menu.png"), Buffer.from(menuShot, "base64"));
    fs.writeFileSync(path.join(dir, "web-game.png"), Buffer.from(gameShot, "base64"));

    assert.equal(menuLine, desktop[MENU_AT], "the trace line of the menu frame");
    assert.equal(gameLine, desktop[GAME_AT], "the trace line of the game frame");

    // Per pixel: the mean difference over the whole picture and the share of pixels that
    // differ clearly (anti-aliasing and the two rasterisers' edges differ a little).
    for (const [name, web] of [["menu", menuShot], ["game", gameShot]]) {
      const ours = fs.readFileSync(path.join(dir, `${name}.png`)).toString("base64");
      const d = await s.page.evaluate(async (a, b) => {
        const load = (src) => new Promise((ok, fail) => {
          const im = new Image();
          im.onload = () => ok(im);
          im.onerror = fail;
          im.src = "data:image/png;base64," + src;
        });
        const [x, y] = await Promise.all([load(a), load(b)]);
        const pixels = (im) => {
          const c = document.createElement("canvas");
          c.width = im.width; c.height = im.height;
          const g = c.getContext("2d");
          g.drawImage(im, 0, 0);
          return g.getImageData(0, 0, im.width, im.height).data;
        };
        if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
        const p = pixels(x), q = pixels(y);
        let sum = 0, clear = 0;
        for (let i = 0; i < p.length; i += 4) {
          const m = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
          sum += Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
          if (m > 48) ++clear;
        }
        const n = p.length / 4;
        return { mean: sum / (3 * n), clearShare: clear / n };
      }, web, ours);
      assert.ok(!d.size, `the ${name} pictures have the same size: ${JSON.stringify(d.size)}`);
      console.log(`${name}: mean difference ${d.mean.toFixed(2)} of 255, ${(100 * d.clearShare).toFixed(2)}% of pixels differ by more than 48 (pictures in ${dir})`);
      assert.ok(d.mean < 4, `the ${name} looks as on the desktop: mean difference ${d.mean}`);
      assert.ok(d.clearShare < 0.03, `the ${name} looks as on the desktop: ${(100 * d.clearShare).toFixed(2)}% of pixels differ clearly`);
    }
    // The pictures stay for a look only when a check above failed.
    fs.rmSync(dir, { recursive: true, force: true });
  },

  // Without `size` the canvas fills the window at the screen's density, the first tap asks for
  // full screen, a new window size lays the game out again, and a portrait window asks to turn.
  async the_page_fills_the_window_follows_it_and_asks_to_turn_in_portrait(s) {
    const view = (width, height) => s.page.setViewport({ width, height, deviceScaleFactor: 2, hasTouch: true });
    const canvas = () => s.page.evaluate(() => {
      const c = document.getElementById("canvas");
      return [c.width, c.height, getComputedStyle(document.getElementById("turn")).display];
    });
    const nameCentre = () => s.page.evaluate(() => {
      const r = document.getElementById("name").getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    });
    await view(900, 500);
    await s.page.goto(`${s.base}?seed=7&online=no`);
    await s.waitMenu();
    assert.deepEqual(await canvas(), [1800, 1000, "none"], "device pixels: CSS size x density");
    const [x0] = await nameCentre();
    assert.ok(Math.abs(x0 - 450) < 2, `the name field centred: ${x0}`);
    await s.tap(100, 60);  // on nothing of the menu's
    await s.page.waitForFunction(() => !!document.fullscreenElement, { timeout: 5000 });

    await view(1000, 450);
    await s.page.waitForFunction(() => document.getElementById("canvas").width === 2000, { timeout: 5000 });
    await s.frames(3);
    const [x1, y1] = await nameCentre();
    assert.ok(Math.abs(x1 - 500) < 2, `the name field centred again: ${x1}`);
    // Single Player sits 156 design units below the middle; the screen is 480 units tall.
    await s.tap(500, 225 + (156 * 450) / 480);
    await s.until((t) => t.playing && t.single, "a game from Single Player where the new layout puts it");
    assert.ok(y1 < 225, "the name field above the middle");

    await view(450, 800);
    await s.page.waitForFunction(() => document.getElementById("canvas").width === 1600, { timeout: 5000 });
    assert.deepEqual(await canvas(), [1600, 900, "flex"], "the game stays landscape behind the hint");
  },

  async with_a_size_the_page_asks_for_no_full_screen(s) {
    await s.load(START);
    await s.tap(100, 60);
    await s.frames(10);
    assert.equal(await s.page.evaluate(() => !!document.fullscreenElement), false);
    assert.deepEqual(await s.page.evaluate(() => [canvas.width, canvas.height]), [800, 480]);
  },

  // The whole download against its budget (compressed as a server would send it).
  async the_download_fits_its_budget() {
    const { downloadSize, BUDGET_BYTES } = require("../../tools/web/budget.js");
    const { total } = downloadSize(path.join(ROOT, "build-web"));
    console.log(`download: ${total} bytes gzip-compressed`);
    assert.ok(total <= BUDGET_BYTES, `${total} bytes over the budget of ${BUDGET_BYTES}`);
  },
};

// Cases that open a browser of their own.
const ownBrowser = {
  async without_webgl_the_page_says_so_in_one_line() {
    const s = await Session.open(undefined, ["--disable-webgl", "--disable-3d-apis"]);
    try {
      await s.page.goto(`${s.base}?size=800x480`);
      await s.page.waitForFunction(() => !document.getElementById("message").hidden, { timeout: 10000 });
      const m = await s.page.evaluate(() => [document.getElementById("message").textContent,
        document.getElementById("loading").hidden]);
      assert.match(m[0], /needs WebGL/);
      assert.equal(m[0].includes("\n"), false);
      assert.equal(m[1], true, "no loading state left over");
    } finally {
      await s.close();
    }
  },
};
Object.assign(cases, ownBrowser);

async function run(name) {
  const needsBrowser = name !== "the_download_fits_its_budget" && !ownBrowser[name];
  const s = needsBrowser ? await Session.open() : null;
  try {
    await cases[name](s);
    console.log(`ok ${name}`);
    return true;
  } catch (e) {
    console.log(`FAILED ${name}: ${e.stack || e}`);
    if (s) console.log("page console:\n  " + s.console.slice(-20).join("\n  "));
    return false;
  } finally {
    if (s) await s.close();
  }
}

(async () => {
  const wanted = process.argv.slice(2);
  if (wanted[0] === "--list") {
    console.log(Object.keys(cases).join("\n"));
    return;
  }
  const names = wanted.length ? wanted : Object.keys(cases);
  for (const n of names) if (!cases[n]) throw new Error(`no case ${n}`);
  let ok = true;
  for (const n of names) ok = (await run(n)) && ok;
  process.exit(ok ? 0 : 1);
})();
