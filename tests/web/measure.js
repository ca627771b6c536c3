// Figures of the web edition in headless chromium (not a test: it prints, it asserts nothing):
// the bytes of the first download, the time from page load to the home screen beside the desktop
// game's time from launch to its home screen, and the frames while a finger moves across the wheel.
// Same browser settings as journeys.test.js.
//   ZC_WEB_SITE   the built site (build/web/site)          ZC_SERVER   a zentrix-server binary
//   ZC_DESKTOP    the desktop game (a Release build) for its time to home; left out when unset
//   ZC_RUNS       runs of each start-up timing (3)         CHROMIUM    the browser (chromium on PATH)
// The desktop game runs in a 390x844 window on DISPLAY, or on an Xvfb of its own when DISPLAY is unset.
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const site = process.env.ZC_WEB_SITE;
const serverBin = process.env.ZC_SERVER;
const desktopBin = process.env.ZC_DESKTOP || "";
const runs = Math.max(1, Number(process.env.ZC_RUNS || 3));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const spread = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(s.length * q))];
  return { median: at(0.5), p95: at(0.95), max: s[s.length - 1], samples: s.length };
};
const round = (x) => Math.round(x * 10) / 10;

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

// Resolves when a line of the child's output matches; rejects when it exits first or time runs out.
function waitForOutput(child, pattern, what, seconds = 60) {
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error(`${what}: nothing after ${seconds} s: ${text.slice(-2000)}`)), seconds * 1000);
    const on = (d) => {
      text += d;
      const m = pattern.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(m);
      }
    };
    child.stdout.on("data", on);
    child.stderr.on("data", on);
    child.on("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`${what}: exited (${code}): ${text.slice(-2000)}`));
    });
  });
}

function stop(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once("exit", () => resolve());
    child.kill("SIGTERM");
  });
}

// The desktop game from launch to the home screen, in a window, with a new player's data folder.
// A cold run also has an empty raster cache, as a first launch (and every page load) has.
async function desktopToHome(display, cacheDir, tmp) {
  const data = fs.mkdtempSync(path.join(tmp, "desktop-"));
  const started = process.hrtime.bigint();
  const child = spawn(desktopBin, ["--data-dir", data, "--window", "390x844"], {
    env: { ...process.env, DISPLAY: display, XDG_CACHE_HOME: cacheDir },
  });
  const done = waitForOutput(child, /Scene \d+ \(home\) loading/, "the desktop game's home screen");
  try {
    await done;
    return Number(process.hrtime.bigint() - started) / 1e6;
  } finally {
    child.removeAllListeners("exit");
    await stop(child);
  }
}

async function desktopFigures(tmp) {
  let display = process.env.DISPLAY;
  let xvfb = null;
  if (!display) {
    display = `:${200 + Math.floor(Math.random() * 600)}`;
    xvfb = spawn("Xvfb", [display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], { stdio: "ignore" });
    await sleep(1000);
  }
  try {
    const cold = [];
    const warm = [];
    for (let i = 0; i < runs; ++i) cold.push(await desktopToHome(display, fs.mkdtempSync(path.join(tmp, "cache-")), tmp));
    const shared = fs.mkdtempSync(path.join(tmp, "cache-"));
    await desktopToHome(display, shared, tmp);  // fills the raster cache
    for (let i = 0; i < runs; ++i) warm.push(await desktopToHome(display, shared, tmp));
    return { coldMs: cold.map(Math.round), warmMs: warm.map(Math.round) };
  } finally {
    if (xvfb) await stop(xvfb);
  }
}

(async () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zc-measure-"));
  const server = spawn(serverBin, ["--port", "0", "--web", site, "--db", path.join(tmp, "s.db"), "--access-log", ""]);
  const url = (await waitForOutput(server, /listening on (http:\/\/[0-9.]+:\d+)/, "zentrix-server", 20))[1] + "/";
  server.removeAllListeners("exit");
  const args = ["--headless", "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage", `--user-data-dir=${path.join(tmp, "profile")}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, protocolTimeout: 120000 });
  const warnings = new Set();
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

  // A page of its own storage and cache: a first visit.
  const openPage = async (viewport = phone) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    page.on("console", (m) => {
      if (m.type() === "warn" || m.type() === "warning" || m.type() === "error") warnings.add(m.text());
    });
    page.probe = async () => {
      const t = await page.evaluate(() => (window.zcReady && Module._zc_probe ? UTF8ToString(Module._zc_probe()) : ""));
      return t ? JSON.parse(t) : null;
    };
    page.waitFor = async (what, check) => {
      const until = Date.now() + 60000;
      for (;;) {
        const s = await page.probe();
        if (s && check(s)) return s;
        if (Date.now() > until) throw new Error(`${what}: not within 60 s`);
        await sleep(20);
      }
    };
    page.locate = (name) => page.evaluate((n) => {
      const p = Module._malloc(n.length + 1);
      stringToUTF8(n, p, n.length + 1);
      const r = UTF8ToString(Module._zc_locate(p));
      Module._free(p);
      return r ? JSON.parse(r) : null;
    }, name);
    return page;
  };

  // Page load to home: from the navigation's start (the page's own clock) to the first probe that
  // sees the home scene, polled every 20 ms. The loader fills its bar one percent a frame, so this
  // follows the browser's frame rate (the loading screen draws fewer pixels when frames are slow);
  // the same phone at one device pixel per CSS pixel shows how much of it is the browser drawing
  // nine times the pixels.
  let bytes = 0;
  const files = {};
  const toHome = [];
  const toHomeDpr1 = [];
  for (let i = 0; i < 2 * runs; ++i) {
    const dpr1 = i >= runs;
    const page = await openPage(dpr1 ? { ...phone, deviceScaleFactor: 1 } : phone);
    if (i === 0) {
      page.on("response", (r) => {
        const len = Number(r.headers()["content-length"] || 0);
        bytes += len;
        files[new URL(r.url()).pathname] = len;
      });
    }
    await page.goto(url);
    await page.waitFor("the home screen", (s) => s.sceneName === "home");
    (dpr1 ? toHomeDpr1 : toHome).push(await page.evaluate(() => performance.now()));
    await page.browserContext().close();
  }

  // Mid-swipe: a finger down on the first letter goes round the wheel three times in 20 ms steps.
  // The game's own frame (input, update, draw) is read back after each step as the longest since
  // the last read; the page's animation-frame intervals add the browser's side (compositing).
  const page = await openPage();
  await page.goto(url);
  let s = await page.waitFor("the home screen", (x) => x.sceneName === "home");
  await sleep(500);
  let at = await page.locate("PlayButton");
  await page.touchscreen.tap(at.x, at.y);
  await page.waitFor("the first level", (x) => x.sceneName === "game" && (x.dialogs || []).includes("HowtoPlay"));
  await sleep(800);
  at = await page.locate("CloseButton");
  await page.touchscreen.tap(at.x, at.y);
  s = await page.waitFor("the board", (x) => !(x.dialogs || []).includes("HowtoPlay") && x.wheelPoints);
  await sleep(1000);
  const pts = s.wheelPoints.map(([x, y]) => ({ x: x / s.pixelScale, y: (s.pixelHeight - y) / s.pixelScale }));
  const finger = await page.touchscreen.touchStart(pts[0].x, pts[0].y);
  await page.probe();  // resets the longest frame
  await page.evaluate(() => {
    window.zcIntervals = [];
    let last = performance.now();
    const tick = (t) => {
      window.zcIntervals.push(t - last);
      last = t;
      if (window.zcIntervals.length < 100000) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const frames = [];
  for (let lap = 0; lap < 3; ++lap) {
    for (let i = 1; i <= pts.length; ++i) {
      const from = pts[i - 1];
      const to = pts[i % pts.length];
      for (let k = 1; k <= 10; ++k) {
        await finger.move(from.x + (to.x - from.x) * k / 10, from.y + (to.y - from.y) * k / 10);
        await sleep(20);
        frames.push((await page.probe()).worstFrameMs);
      }
    }
  }
  const intervals = await page.evaluate(() => window.zcIntervals.slice(1));
  await finger.end();

  let desktop = null;
  if (desktopBin) desktop = await desktopFigures(tmp);

  const webMs = toHome.map(Math.round);
  const out = {
    firstDownloadBytes: bytes,
    files,
    webPageLoadToHomeMs: webMs,
    webPageLoadToHomeMsAtOneDevicePixel: toHomeDpr1.map(Math.round),
    desktopLaunchToHomeMs: desktop,
    webMinusDesktopColdMs: desktop ? median(webMs) - median(desktop.coldMs) : null,
    webAtOneDevicePixelMinusDesktopColdMs: desktop ? Math.round(median(toHomeDpr1) - median(desktop.coldMs)) : null,
    gameFrameMsMidSwipe: Object.fromEntries(Object.entries(spread(frames)).map(([k, v]) => [k, round(v)])),
    animationFrameIntervalMsMidSwipe: Object.fromEntries(Object.entries(spread(intervals)).map(([k, v]) => [k, round(v)])),
    browser: await browser.version(),
    browserWarnings: [...warnings].filter((w) => !/^\[[^\]]*\] (info|warning):/.test(w)),
    cpus: os.cpus().length,
    loadAverage: os.loadavg().map(round),
  };
  console.log(JSON.stringify(out, null, 1));
  await browser.close();
  await stop(server);
  fs.rmSync(tmp, { recursive: true, force: true });
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
