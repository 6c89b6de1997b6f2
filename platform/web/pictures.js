// The pictures of the web build: before the game starts, the art (every SVG file, in one bundle)
// and the two font files are fetched and the art decoded by the browser, since start-up draws
// every picture at once without waiting. The art is decoded as a few sheets of many pictures
// each: the browser's cost is mostly per SVG document. Then the game's drawing lists (web_canvas.h) are painted
// here on a scratch canvas and read back.
//
// Linked in front of the program (--pre-js): it holds back `main` until everything is in.
// The files are looked for under Module.noodlePictures (default "pictures/", next to the page).

var NoodlePictures = (function () {
  'use strict';

  const fonts = new Map();  // file name -> Uint8Array
  const arts = new Map();   // file name -> {id, name, size, x, y, width, height, image, error}
  const images = [];        // by id: {image, y}, the sheet holding the picture and its place on it

  // --- loading ---------------------------------------------------------------------------------

  const kUnitsPerPixel = {px: 1, pt: 96 / 72, pc: 16, mm: 96 / 25.4, cm: 96 / 2.54, in: 96};

  function length(text) {
    const m = /^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*(px|pt|pc|mm|cm|in)?\s*$/.exec(text || '');
    return m ? parseFloat(m[1]) * kUnitsPerPixel[m[2] || 'px'] : NaN;
  }

  // The root element's attribute, read without parsing the document.
  function attribute(root, name) {
    const m = new RegExp('\\s' + name + '\\s*=\\s*("([^"]*)"|\'([^\']*)\')').exec(root);
    return m ? (m[2] !== undefined ? m[2] : m[3]) : null;
  }

  // The picture's bounds (its viewBox, or its absolute size), and its body as a nested picture
  // placed at (0, y) of a sheet, its ids made its own with `prefix`.
  function prepare(text, prefix) {
    const open = /<svg\b[^>]*>/.exec(text);
    const close = text.lastIndexOf('</svg>');
    if (!open || close < open.index) return {error: 'malformed SVG: no svg element'};
    const root = open[0];
    let box = null;
    const vb = (attribute(root, 'viewBox') || '').trim().split(/[\s,]+/).map(Number);
    if (vb.length === 4 && vb.every(Number.isFinite)) {
      box = {x: vb[0], y: vb[1], width: vb[2], height: vb[3]};
    } else {
      const w = length(attribute(root, 'width')), h = length(attribute(root, 'height'));
      if (!(w > 0) || !(h > 0)) return {error: 'it has neither a viewBox nor a size in absolute units'};
      box = {x: 0, y: 0, width: w, height: h};
    }
    if (!(box.width > 0) || !(box.height > 0)) return {error: 'it has an empty picture area'};
    box.body = text.slice(open.index + root.length, close)
      .replace(/(\sid\s*=\s*")([^"]*")/g, `$1${prefix}$2`)
      .replace(/url\(\s*#/g, `url(#${prefix}`)
      .replace(/(href\s*=\s*")#/g, `$1#${prefix}`);
    // Filters are painted whole whenever any part of their sheet is drawn: such art goes alone.
    box.alone = /<filter\b|<style\b|<script\b/.test(box.body);
    return box;
  }

  const kGap = 8;         // between pictures on a sheet, so that no edge shows its neighbour
  const kPerSheet = 16;   // pictures per sheet: the browser's cost is per document loaded

  // One SVG document holding several pictures, one under the other, each in its own viewport
  // (clipped to its viewBox, stretched to its rectangle, as when drawn alone).
  async function loadSheet(members) {
    let y = 0, width = 1;
    const parts = members.map(art => {
      art.sheetY = y;
      const b = art.box;
      const part = `<svg x="0" y="${y}" width="${b.width}" height="${b.height}" ` +
        `viewBox="${b.x} ${b.y} ${b.width} ${b.height}" preserveAspectRatio="none" overflow="hidden">` +
        `${b.body}</svg>`;
      y += Math.ceil(b.height) + kGap;
      width = Math.max(width, Math.ceil(b.width));
      return part;
    });
    const text = `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
      `width="${width}" height="${y}" viewBox="0 0 ${width} ${y}">${parts.join('')}</svg>`;
    const url = URL.createObjectURL(new Blob([text], {type: 'image/svg+xml'}));
    try {
      const image = new Image();
      image.src = url;
      await image.decode();
      return image;
    } finally {
      // The decoded picture stays with the image; the address can go.
      URL.revokeObjectURL(url);
    }
  }

  async function decodeAll(bundle) {
    const names = Object.keys(bundle).sort();
    const sheets = [];
    let shared = null;
    names.forEach((name, k) => {
      const text = bundle[name];
      const art = {name, size: text.length, id: k};
      const box = prepare(text, `a${k}_`);
      if (box.error) {
        art.error = box.error;
      } else {
        art.box = box;
        Object.assign(art, {x: box.x, y: box.y, width: box.width, height: box.height});
        if (box.alone) {
          sheets.push([art]);
        } else {
          if (!shared || shared.length >= kPerSheet) sheets.push(shared = []);
          shared.push(art);
        }
      }
      images.push(null);
      arts.set(name, art);
    });
    await Promise.all(sheets.map(async members => {
      try {
        const image = await loadSheet(members);
        for (const art of members) images[art.id] = {image, y: art.sheetY};
      } catch (e) {
        // Some picture of the sheet is broken: each is tried alone, so the broken one is named.
        await Promise.all(members.map(async art => {
          try {
            images[art.id] = {image: await loadSheet([art]), y: 0};
          } catch (e2) {
            art.error = 'malformed SVG: the browser cannot draw it';
          }
        }));
      }
      for (const art of members) delete art.box;
    }));
  }

  async function fetchOk(url, what) {
    const r = await fetch(url);
    if (!r.ok) throw new Error(`cannot fetch ${what} ${url}: ${r.status}`);
    return r;
  }

  const kFontFiles = [['LiberationSans-Regular.ttf', 'normal'], ['LiberationSans-Bold.ttf', 'bold']];

  // Fetches the fonts and the art bundle ({"Name.svg": "<svg ...", ...}) and decodes the art.
  async function preload(base) {
    const started = performance.now();
    const fontJobs = kFontFiles.map(async ([file, weight]) => {
      const bytes = new Uint8Array(await (await fetchOk(base + file, 'font')).arrayBuffer());
      fonts.set(file, bytes);
      // The page's own elements (dialogs, the name field) may use the game's font too.
      if (typeof FontFace !== 'undefined' && typeof document !== 'undefined' && document.fonts) {
        try {
          document.fonts.add(new FontFace('Noodle Sans', bytes, {weight}));
        } catch (e) { /* the game draws its own text; the page keeps its fonts */ }
      }
    });
    const bundle = await (await fetchOk(base + 'art.json', 'art bundle')).json();
    await Promise.all([...fontJobs, decodeAll(bundle)]);
    NoodlePictures.preloadMs = performance.now() - started;
  }

  // --- painting --------------------------------------------------------------------------------

  let canvas = null, ctx = null, aux = null, auxCtx = null;

  function makeCanvas(w, h) {
    if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  // A cleared canvas of exactly w x h pixels.
  function scratch(w, h) {
    if (!canvas) {
      canvas = makeCanvas(w, h);
      ctx = canvas.getContext('2d', {willReadFrequently: true});
    } else if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    } else {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, w, h);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    return ctx;
  }

  function auxScratch(w, h) {
    if (!aux) {
      aux = makeCanvas(w, h);
      auxCtx = aux.getContext('2d');
    } else if (aux.width !== w || aux.height !== h) {
      aux.width = w;
      aux.height = h;
    } else {
      auxCtx.setTransform(1, 0, 0, 1, 0, 0);
      auxCtx.globalCompositeOperation = 'source-over';
      auxCtx.clearRect(0, 0, w, h);
    }
    auxCtx.setTransform(1, 0, 0, 1, 0, 0);
    auxCtx.globalCompositeOperation = 'source-over';
    return auxCtx;
  }

  const kJoins = ['miter', 'round', 'bevel'];
  const kCaps = ['butt', 'round', 'square'];

  function rgba(r, g, b, a) {
    return `rgba(${r},${g},${b},${a})`;
  }

  // (Indexing, not destructuring: the build's script optimizer drops some destructured names.)
  function invert(m) {
    const det = m[0] * m[3] - m[1] * m[2];
    const ia = m[3] / det, ib = -m[1] / det, ic = -m[2] / det, id = m[0] / det;
    return [ia, ib, ic, id, -(ia * m[4] + ic * m[5]), -(ib * m[4] + id * m[5])];
  }

  function multiply(m, n) {  // m * n: n first
    return [m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1], m[0] * n[2] + m[2] * n[3],
            m[1] * n[2] + m[3] * n[3], m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]];
  }

  // Paints a drawing list into a w x h area whose top-left is the device pixel (x0, y0) and
  // writes the area's straight-alpha RGBA bytes to heap[out ...].
  function paint(list, x0, y0, w, h, heap, out) {
    const c = scratch(w, h);
    let i = 0;
    let m = [1, 0, 0, 1, -x0, -y0];  // the current matrix, moved to the area
    let path = new Path2D();
    const take = n => {
      const v = Array.from(list.subarray(i, i + n));
      i += n;
      return v;
    };
    const gradient = (target) => {
      const type = list[i++];
      const g = take(6);
      g[4] -= x0;
      g[5] -= y0;
      const n = list[i++];
      const grad = type === 0 ? target.createLinearGradient(-1, 0, 1, 0)
                              : target.createRadialGradient(0, 0, 0, 0, 0, 1);
      for (let k = 0; k < n; ++k) {
        const [offset, r, gr, b, a] = take(5);
        grad.addColorStop(offset, rgba(r, gr, b, a));
      }
      return {grad, g};
    };
    const strokeStyle = (target) => {
      const [width, join, miter, cap] = take(4);
      target.lineWidth = width;
      target.lineJoin = kJoins[join];
      target.miterLimit = miter;
      target.lineCap = kCaps[cap];
    };
    for (;;) {
      const op = list[i++];
      if (op === 0 || op === undefined) break;
      switch (op) {
        case 1: {
          const t = take(6);
          m = [t[0], t[1], t[2], t[3], t[4] - x0, t[5] - y0];
          break;
        }
        case 2: path = new Path2D(); break;
        case 3: path.moveTo(list[i], list[i + 1]); i += 2; break;
        case 4: path.lineTo(list[i], list[i + 1]); i += 2; break;
        case 5: path.bezierCurveTo(list[i], list[i + 1], list[i + 2], list[i + 3], list[i + 4], list[i + 5]); i += 6; break;
        case 6: path.quadraticCurveTo(list[i], list[i + 1], list[i + 2], list[i + 3]); i += 4; break;
        case 7: path.closePath(); break;
        case 8: {
          const [r, g, b, a] = take(4);
          c.setTransform(...m);
          c.fillStyle = rgba(r, g, b, a);
          c.fill(path, 'nonzero');
          break;
        }
        case 9: {
          const [r, g, b, a] = take(4);
          c.setTransform(...m);
          strokeStyle(c);
          c.strokeStyle = rgba(r, g, b, a);
          c.stroke(path);
          break;
        }
        case 10: {
          // The path, taken into the gradient's space, is filled there: the gradient lands where
          // the gradient box puts it whatever the shape's matrix.
          const {grad, g} = gradient(c);
          const moved = new Path2D();
          const k = multiply(invert(g), m);
          moved.addPath(path, new DOMMatrix(k));
          c.setTransform(...g);
          c.fillStyle = grad;
          c.fill(moved, 'nonzero');
          break;
        }
        case 11: {
          // The outline is stroked solid on a layer of its own, the gradient painted into it.
          const a = auxScratch(w, h);
          a.setTransform(...m);
          strokeStyle(a);
          a.strokeStyle = '#000';
          a.stroke(path);
          const {grad, g} = gradient(a);
          a.globalCompositeOperation = 'source-in';
          const inv = invert(g);
          const corners = [[0, 0], [w, 0], [w, h], [0, h]].map(([x, y]) =>
            [inv[0] * x + inv[2] * y + inv[4], inv[1] * x + inv[3] * y + inv[5]]);
          a.setTransform(...g);
          a.fillStyle = grad;
          a.beginPath();
          corners.forEach(([x, y], k) => (k ? a.lineTo(x, y) : a.moveTo(x, y)));
          a.closePath();
          a.fill();
          c.setTransform(1, 0, 0, 1, 0, 0);
          c.drawImage(aux, 0, 0);
          break;
        }
        case 12: {
          const [id, x, y, pw, ph] = take(5);
          const at = images[id];
          if (at) {
            c.setTransform(...m);
            c.drawImage(at.image, 0, at.y, pw, ph, x, y, pw, ph);
          }
          break;
        }
        default: throw new Error('unknown drawing operation ' + op);
      }
    }
    heap.set(c.getImageData(0, 0, w, h).data, out);
  }

  return {
    preload,
    paint,
    font: name => fonts.get(name),
    art: name => arts.get(name),
    artList: () => [...arts.values()].map(a => ({name: a.name, size: a.size})),
    preloadMs: 0,
  };
})();

// Holds back `main` until the pictures are in; a failure stops the start with its reason.
if (typeof Module !== 'undefined') {
  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    addRunDependency('noodle-pictures');
    const base = Module.noodlePictures || 'pictures/';
    NoodlePictures.preload(base).then(
      () => removeRunDependency('noodle-pictures'),
      e => abort('the pictures did not load: ' + (e && e.message ? e.message : e)));
  });
}
