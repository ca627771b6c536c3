// The page around the game: the module's settings, where its output goes, the loading line, and
// the page's own gestures switched off so a finger on the canvas only plays.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");

  // The game's log lines are "[time] level: text" on stderr; errors stay errors in the console.
  function printErr(text) {
    if (/^\[[^\]]*\] error:/.test(text)) console.error(text);
    else if (/^\[[^\]]*\] warning:/.test(text)) console.warn(text);
    else console.log(text);
  }

  const args = [];
  // The game server that served the page is the one the game talks to.
  if (location.protocol === "http:" || location.protocol === "https:") args.push("--game-server", location.origin);

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: printErr,
    setStatus: function (text) {
      if (!text) return;
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
      status.textContent = m ? "Loading… " + Math.round((100 * m[1]) / m[3]) + " %" : "Loading…";
    },
    onRuntimeInitialized: function () {
      status.classList.add("hidden");
      canvas.focus();
      window.zcReady = true;
    },
    onAbort: function (what) {
      status.classList.remove("hidden");
      status.textContent = "The game stopped: " + what + ". Reload the page to try again.";
    },
  };

  // The device pixel ratio the game's SDL reads. The game asks for fewer pixels while a screen that
  // must draw many frames cannot keep up (a browser drawing in software on a dense screen); SDL
  // reads the ratio again on the resize sent after each change.
  const ratio = Object.getOwnPropertyDescriptor(window, "devicePixelRatio");
  if (ratio && ratio.get && ratio.configurable) {
    let cap = 0;
    Object.defineProperty(window, "devicePixelRatio", {
      configurable: true,
      enumerable: ratio.enumerable,
      get: function () {
        const r = ratio.get.call(window);
        return cap > 0 ? Math.min(r, cap) : r;
      },
    });
    Module.zcCapPixelRatio = function (c) {
      cap = c > 0 ? c : 0;
      window.dispatchEvent(new Event("resize"));
      return 1;
    };
  }

  // A hidden page gets no frames and may be discarded: the game pauses and saves at once.
  function visibility() {
    if (window.zcReady && Module._zc_page_visibility) Module._zc_page_visibility(document.visibilityState === "visible" ? 1 : 0);
  }
  document.addEventListener("visibilitychange", visibility);
  window.addEventListener("pagehide", function () {
    if (window.zcReady && Module._zc_page_visibility) Module._zc_page_visibility(0);
  });

  // No page scrolling, pinch zoom, double-tap zoom, long-press menu or selection.
  const stop = function (e) { e.preventDefault(); };
  document.addEventListener("touchmove", stop, { passive: false });
  document.addEventListener("gesturestart", stop, { passive: false });
  document.addEventListener("contextmenu", stop);
  document.addEventListener("selectstart", stop);
  document.addEventListener("dblclick", stop, { passive: false });
  document.addEventListener("wheel", function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });
})();
