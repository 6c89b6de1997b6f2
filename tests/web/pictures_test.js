// The pictures of the browser build against the desktop's, texture by texture.
//
//   node tests/web/pictures_test.js <desktop contact_sheet binary> <atlas folder> <pictures folder> <out folder>
//
// The desktop's contact sheet tool writes both atlas sheets and their index; the browser half
// (tests/web/atlas_sheets.cpp, built as atlas.js) starts the same game on the test platform in
// chromium, drawing every texture with the browser's backends. Both index their textures in the
// order the game registers them, so the textures are compared one by one whatever the packing.
// Writes desktop and browser sheets and a side-by-side picture of the most different textures
// (desktop | browser | difference x4) to the out folder, for looking at.
"use strict";
const assert = require("assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");
const { serve } = require("../../tools/web/serve.js");

// Tolerances, per channel on premultiplied 0..255 values. Edges are anti-aliased by different
// rasterizers (Cairo and librsvg on the desktop, Skia in the browser), so a share of the pixels
// of every picture differs a little; a wrong picture differs over its whole area.
const kSmall = 16, kLarge = 48;
const kTextureSmallShare = 0.08, kTextureLargeShare = 0.02;  // any one texture
const kAllSmallShare = 0.025, kAllLargeShare = 0.0025;       // all the textures' pixels together

// --- PNG (8-bit, non-interlaced) ------------------------------------------------------------------

const CRC = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(4);
  head.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([head, body, crc]);
}

// Straight-alpha RGBA rows to a PNG file.
function writePng(file, w, h, rgba) {
  const raw = Buffer.alloc((w * 4 + 1) * h);
  for (let y = 0; y < h; y++) Buffer.from(rgba.buffer, rgba.byteOffset + y * w * 4, w * 4).copy(raw, y * (w * 4 + 1) + 1);
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", ihdr),
                                        chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]));
}

// A PNG file to straight-alpha RGBA.
function readPng(file) {
  const buf = fs.readFileSync(file);
  let p = 8, w = 0, h = 0, type = 0;
  const idat = [];
  while (p < buf.length) {
    const len = buf.readUInt32BE(p), t = buf.toString("ascii", p + 4, p + 8), d = buf.subarray(p + 8, p + 8 + len);
    if (t === "IHDR") {
      w = d.readUInt32BE(0);
      h = d.readUInt32BE(4);
      type = d[9];
      assert.ok(d[8] === 8 && d[12] === 0, `${file}: only 8-bit non-interlaced PNGs are read here`);
    } else if (t === "IDAT") {
      idat.push(d);
    }
    p += 12 + len;
  }
  const ch = { 6: 4, 2: 3, 4: 2, 0: 1 }[type];
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * ch, out = new Uint8Array(w * h * 4);
  let prev = new Uint8Array(stride), cur = new Uint8Array(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= ch ? cur[x - ch] : 0, b = prev[x], c = x >= ch ? prev[x - ch] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const pp = a + b - c, pa = Math.abs(pp - a), pb = Math.abs(pp - b), pc = Math.abs(pp - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[x] = v & 255;
    }
    for (let x = 0; x < w; x++) {
      const o = (y * w + x) * 4, k = x * ch;
      if (ch === 4) out.set(cur.subarray(k, k + 4), o);
      else if (ch === 3) out.set([cur[k], cur[k + 1], cur[k + 2], 255], o);
      else if (ch === 2) out.set([cur[k], cur[k], cur[k], cur[k + 1]], o);
      else out.set([cur[k], cur[k], cur[k], 255], o);
    }
    [prev, cur] = [cur, prev];
  }
  return { w, h, data: out };
}

// --- the two builds' sheets --------------------------------------------------------------------------

function parseIndex(text) {
  return text.trim().split("\n").map((line) => {
    const p = line.split(" "), n = p.length;
    return { name: p.slice(0, n - 5).join(" "), sheet: +p[n - 5], x: +p[n - 4], y: +p[n - 3], w: +p[n - 2], h: +p[n - 1] };
  });
}

// Premultiplied RGBA of a straight-alpha picture, and back.
function premultiplied(img) {
  const d = img.data, out = new Uint8Array(d.length);
  for (let i = 0; i < d.length; i += 4) {
    const a = d[i + 3];
    for (let c = 0; c < 3; c++) out[i + c] = Math.round((d[i + c] * a) / 255);
    out[i + 3] = a;
  }
  return { w: img.w, h: img.h, data: out };
}

function straight(img) {
  const d = img.data, out = new Uint8Array(d.length);
  for (let i = 0; i < d.length; i += 4) {
    const a = d[i + 3];
    for (let c = 0; c < 3; c++) out[i + c] = a ? Math.min(255, Math.round((d[i + c] * 255) / a)) : 0;
    out[i + 3] = a;
  }
  return { w: img.w, h: img.h, data: out };
}

function desktopSheets(binary, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  execFileSync(binary, [dir], { stdio: ["ignore", "inherit", "inherit"] });
  const index = parseIndex(fs.readFileSync(path.join(dir, "index.txt"), "utf8"));
  const sheets = [];
  for (let i = 0; fs.existsSync(path.join(dir, `sheet${i}.png`)); i++) sheets.push(premultiplied(readPng(path.join(dir, `sheet${i}.png`))));
  return { index, sheets };
}

// Starts the browser half; `editArt` may change the art bundle first. Resolves with the page's
// outcome ({ms} or {error}) and, when it started, its sheets and index.
async function browserStart(atlasDir, picturesDir, outDir, editArt = null) {
  // The page and what it loads, in one served folder outside the game's.
  const served = path.join(outDir, "served");
  fs.rmSync(served, { recursive: true, force: true });
  fs.mkdirSync(path.join(served, "pictures"), { recursive: true });
  for (const f of ["atlas.js", "atlas.wasm"]) fs.copyFileSync(path.join(atlasDir, f), path.join(served, f));
  for (const f of fs.readdirSync(picturesDir)) fs.copyFileSync(path.join(picturesDir, f), path.join(served, "pictures", f));
  if (editArt) {
    const file = path.join(served, "pictures", "art.json");
    fs.writeFileSync(file, JSON.stringify(editArt(JSON.parse(fs.readFileSync(file, "utf8")))));
  }
  fs.writeFileSync(path.join(served, "index.html"), `<!doctype html><html><body><script>
var Module = { noodlePictures: "pictures/" };
window.sheet = (i) => {
  const w = Module._atlas_sheet_width(i), h = Module._atlas_sheet_height(i), p = Module._atlas_sheet_pixels(i);
  const bytes = HEAPU8.subarray(p, p + w * h * 4);
  let s = "";
  for (let k = 0; k < bytes.length; k += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(k, k + 0x8000));
  return { w, h, data: btoa(s) };
};
</script><script src="atlas.js"></script></body></html>`);
  const server = await serve(served, "127.0.0.1", 0);
  const chromium = [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => p && fs.existsSync(p));
  assert.ok(chromium, "no chromium found (tools/install-deps.sh installs it)");
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
    protocolTimeout: 120000,
  });
  try {
    const page = await browser.newPage();
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    page.on("pageerror", (e) => log.push("page error: " + e.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    await page.waitForFunction("window.atlasDone", { timeout: 60000 }).catch((e) => {
      throw new Error(`the browser did not draw the atlas: ${e.message}\n${log.join("\n")}`);
    });
    const done = await page.evaluate("window.atlasDone");
    if (done.error) return { done };
    const preloadMs = await page.evaluate("NoodlePictures.preloadMs");
    console.log(`browser: art and fonts fetched and decoded in ${preloadMs.toFixed(0)} ms, ` +
                `textures drawn and packed in ${done.ms.toFixed(0)} ms`);
    const index = parseIndex(await page.evaluate("UTF8ToString(Module._atlas_index())"));
    const sheets = [];
    const count = await page.evaluate("Module._atlas_sheet_count()");
    for (let i = 0; i < count; i++) {
      const s = await page.evaluate(`window.sheet(${i})`);
      sheets.push({ w: s.w, h: s.h, data: new Uint8Array(Buffer.from(s.data, "base64")) });
    }
    return { done, index, sheets };
  } finally {
    await browser.close();
    server.close();
  }
}

// --- comparison ------------------------------------------------------------------------------------

function compareTexture(a, ta, b, tb) {
  const A = a.sheets[ta.sheet], B = b.sheets[tb.sheet];
  let small = 0, large = 0, max = 0;
  const diff = new Uint8Array(ta.w * ta.h);
  for (let j = 0; j < ta.h; j++) {
    for (let i = 0; i < ta.w; i++) {
      const ka = ((ta.y + j) * A.w + ta.x + i) * 4, kb = ((tb.y + j) * B.w + tb.x + i) * 4;
      let m = 0;
      for (let c = 0; c < 4; c++) m = Math.max(m, Math.abs(A.data[ka + c] - B.data[kb + c]));
      diff[j * ta.w + i] = m;
      if (m > kSmall) small++;
      if (m > kLarge) large++;
      max = Math.max(max, m);
    }
  }
  return { name: ta.name, w: ta.w, h: ta.h, small, large, max, diff, ta, tb };
}

// Desktop | browser | difference x 4, each over a checkerboard, scaled up.
function sideBySide(file, rows, desktop, web) {
  const scale = 3, gap = 6;
  const width = Math.max(...rows.map((r) => r.w)) * scale * 3 + gap * 4;
  const height = rows.reduce((s, r) => s + r.h * scale + gap, gap);
  const out = new Uint8Array(width * height * 4).fill(255);
  let top = gap;
  for (const r of rows) {
    const panels = [[desktop, r.ta], [web, r.tb], null];
    panels.forEach((panel, k) => {
      const left = gap + k * (r.w * scale + gap);
      for (let j = 0; j < r.h * scale; j++) {
        for (let i = 0; i < r.w * scale; i++) {
          const x = Math.floor(i / scale), y = Math.floor(j / scale), o = ((top + j) * width + left + i) * 4;
          if (!panel) {
            out.set([Math.min(255, r.diff[y * r.w + x] * 4), 0, 0, 255], o);
            continue;
          }
          const [src, t] = panel, S = src.sheets[t.sheet], q = ((t.y + y) * S.w + t.x + x) * 4;
          const bg = (Math.floor(i / 12) + Math.floor(j / 12)) % 2 ? 80 : 110, a = S.data[q + 3] / 255;
          out.set([0, 1, 2].map((c) => Math.round(S.data[q + c] + bg * (1 - a))).concat([255]), o);
        }
      }
    });
    top += r.h * scale + gap;
  }
  writePng(file, width, height, out);
}

async function main() {
  const [binary, atlasDir, picturesDir, outDir] = process.argv.slice(2);
  assert.ok(binary && atlasDir && picturesDir && outDir, "usage: pictures_test.js <contact_sheet> <atlas dir> <pictures dir> <out dir>");
  fs.mkdirSync(outDir, { recursive: true });
  const desktop = desktopSheets(binary, path.join(outDir, "desktop"));
  const web = await browserStart(atlasDir, picturesDir, outDir);
  assert.ok(!web.done.error, `the browser's start-up failed: ${web.done.error}`);
  web.sheets.forEach((s, i) => writePng(path.join(outDir, `browser-sheet${i}.png`), s.w, s.h, straight(s).data));

  assert.strictEqual(web.index.length, desktop.index.length, "both builds make as many textures");
  const rows = [];
  let pixels = 0, small = 0, large = 0;
  desktop.index.forEach((t, n) => {
    const u = web.index[n];
    assert.deepStrictEqual([u.name, u.w, u.h], [t.name, t.w, t.h], `texture ${n}: name and size as on the desktop`);
    const r = compareTexture(desktop, t, web, u);
    rows.push(r);
    pixels += t.w * t.h;
    small += r.small;
    large += r.large;
  });
  rows.sort((a, b) => b.small / (b.w * b.h) - a.small / (a.w * a.h));
  const pct = (k, n) => ((100 * k) / n).toFixed(2) + "%";
  console.log(`${rows.length} textures, ${pixels} pixels: ${pct(small, pixels)} differ by more than ${kSmall}, ` +
              `${pct(large, pixels)} by more than ${kLarge} (of 255, per channel, premultiplied)`);
  console.log("most different textures:");
  for (const r of rows.slice(0, 8))
    console.log(`  ${r.name.padEnd(24)} ${(r.w + "x" + r.h).padEnd(9)} >${kSmall}: ${pct(r.small, r.w * r.h).padStart(6)}  ` +
                `>${kLarge}: ${pct(r.large, r.w * r.h).padStart(6)}  max ${r.max}`);
  sideBySide(path.join(outDir, "most-different.png"), rows.slice(0, 8), desktop, web);
  console.log(`pictures written to ${outDir}`);

  for (const r of rows) {
    const n = r.w * r.h;
    assert.ok(r.small <= kTextureSmallShare * n, `${r.name}: ${pct(r.small, n)} of its pixels differ by more than ${kSmall}`);
    assert.ok(r.large <= kTextureLargeShare * n, `${r.name}: ${pct(r.large, n)} of its pixels differ by more than ${kLarge}`);
  }
  assert.ok(small <= kAllSmallShare * pixels, `${pct(small, pixels)} of all pixels differ by more than ${kSmall}`);
  assert.ok(large <= kAllLargeShare * pixels, `${pct(large, pixels)} of all pixels differ by more than ${kLarge}`);

  // A broken art file stops start-up naming it, as on the desktop, though it shares its sheet
  // with other pictures.
  const broken = await browserStart(atlasDir, picturesDir, outDir, (art) => {
    art["Icon1.svg"] = art["Icon1.svg"].replace("<path ", "<path <");
    return art;
  });
  assert.ok(broken.done.error && broken.done.error.includes("Icon1.svg"),
            `a broken Icon1.svg is named at start-up: ${JSON.stringify(broken.done)}`);
  console.log(`broken art: ${broken.done.error}`);
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
