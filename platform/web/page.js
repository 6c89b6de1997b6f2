// The page's side of the browser host: the query string as the command line, the canvas's size,
// full screen on the first tap, the HTML dialog, the HTML input over the nickname field, and the
// automation hooks (window.noodle).
(function () {
  "use strict";
  var query = new URLSearchParams(window.location.search);
  var fixedSize = null;  // [w, h] CSS pixels at density 1, from ?size=WxH

  // Same names and meanings as the program's options; the game checks the values.
  var args = [];
  ["seed", "fixed-step-ms", "start-time", "online", "size"].forEach(function (name) {
    if (query.has(name)) args.push("--" + name, query.get(name));
  });
  var size = /^([0-9]+)x([0-9]+)$/.exec(query.get("size") || "");
  if (size) fixedSize = [Math.max(+size[1], +size[2]), Math.min(+size[1], +size[2])];

  Module["arguments"] = args;
  Module["canvas"] = document.getElementById("canvas");
  if (window.noodleNoWebGL) Module["noInitialRun"] = true;

  var canvas = document.getElementById("canvas");
  var input = document.getElementById("name");
  var dialog = document.getElementById("dialog");
  if (!fixedSize) document.body.classList.add("fill");

  function showMessage(text) {
    var m = document.getElementById("message");
    m.textContent = text;
    m.hidden = false;
    document.getElementById("loading").hidden = true;
  }

  var page = {
    // CSS size of the game's screen (landscape) and device pixels per CSS pixel. The canvas is
    // given that size here.
    canvasSize: function () {
      var w, h, density;
      if (fixedSize) {
        w = fixedSize[0]; h = fixedSize[1]; density = 1;
      } else {
        w = Math.max(window.innerWidth, window.innerHeight);
        h = Math.min(window.innerWidth, window.innerHeight);
        density = window.devicePixelRatio || 1;
      }
      canvas.style.width = w + "px";
      canvas.style.height = h + "px";
      return { width: w, height: h, density: density };
    },
    canvasRect: function () { return canvas.getBoundingClientRect(); },

    // The dialog in front, or null.
    showDialog: function (d) {
      if (!d) {
        if (dialog.open) dialog.close();
        return;
      }
      dialog.querySelector("h1").textContent = d.title;
      dialog.querySelector("p").textContent = d.message;
      var row = dialog.querySelector(".buttons");
      row.textContent = "";
      d.buttons.forEach(function (label, i) {
        var b = document.createElement("button");
        b.type = "button";
        b.textContent = label;
        b.addEventListener("click", function () { Module["_noodle_answer"](i + 1); });
        row.appendChild(b);
      });
      if (!dialog.open) {
        if (dialog.showModal) dialog.showModal(); else dialog.setAttribute("open", "");
      }
    },

    placeInput: function (shown, focused, x, y, w, h, fontPx) {
      if (!shown) {
        if (document.activeElement === input) input.blur();
        input.style.display = "none";
        return;
      }
      var r = canvas.getBoundingClientRect();
      input.style.left = (r.left + x) + "px";
      input.style.top = (r.top + y) + "px";
      input.style.width = w + "px";
      input.style.height = h + "px";
      input.style.fontSize = fontPx + "px";
      input.style.display = "block";
      // A touch on the game elsewhere took the focus from the field.
      if (!focused && document.activeElement === input) input.blur();
    },
    setInputValue: function (text) {
      if (input.value === text) return;
      input.value = text;
      if (document.activeElement === input) input.setSelectionRange(text.length, text.length);
    },

    menuShown: function () {
      document.getElementById("loading").hidden = true;
      window.noodle.menuMs = performance.now();
      console.log("noodle: menu shown " + window.noodle.menuMs.toFixed(0) + " ms after navigation");
    },
    message: showMessage,
  };
  window.noodlePage = page;

  input.addEventListener("focus", function () { if (Module["_noodle_input_focus"]) Module["_noodle_input_focus"](1); });
  input.addEventListener("blur", function () { if (Module["_noodle_input_focus"]) Module["_noodle_input_focus"](0); });
  input.addEventListener("input", function () {
    var caret = Array.from(input.value.slice(0, input.selectionStart || 0)).length;
    Module["ccall"]("noodle_input_text", null, ["string", "number"], [input.value, caret]);
  });
  input.addEventListener("keydown", function (e) {
    if (e.key === "Enter") input.blur();  // the keyboard's Done
  });
  // Escape answers a dialog with its last button, as on the desktop.
  dialog.addEventListener("cancel", function (e) {
    e.preventDefault();
    var n = dialog.querySelectorAll("button").length;
    if (n) Module["_noodle_answer"](n);
  });

  // Full screen on the first tap where the browser allows it; the tap still reaches the game.
  var askedFullScreen = false;
  function firstTap() {
    if (askedFullScreen || fixedSize) return;
    askedFullScreen = true;
    var el = document.documentElement;
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request) return;
    try {
      var p = request.call(el, { navigationUI: "hide" });
      if (p && p.then) {
        p.then(function () {
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
        }).catch(function () {});
      }
    } catch (e) {}
  }
  document.addEventListener("touchend", firstTap, { capture: true, passive: true });
  document.addEventListener("mouseup", firstTap, { capture: true, passive: true });
  // No page zoom from pinches or double taps anywhere on the page.
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); });

  window.noodle = {
    trace: function () { return Module["_noodle_trace"] ? UTF8ToString(Module["_noodle_trace"]()) : ""; },
    frame: function () { return Module["_noodle_frame"] ? Module["_noodle_frame"]() : 0; },
    menuMs: null,
    // Stops running frames once that many have run (-1 runs on): automation acts between frames.
    hold: function (frames) { if (Module["_noodle_hold"]) Module["_noodle_hold"](frames); },
    // Mean cost in ms of the game's own work per frame since the last call.
    frameCost: function () { return Module["_noodle_frame_cost"] ? Module["_noodle_frame_cost"]() : 0; },
  };
})();
