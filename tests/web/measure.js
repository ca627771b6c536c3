// Figures of the web edition in headless chromium (not a test: it prints, it asserts nothing):
// the bytes of the first download, the time from page load to the home screen, and the longest
// frame while a finger moves across the wheel. Same settings as journeys.test.js.
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const site = process.env.ZC_WEB_SITE;
const serverBin = process.env.ZC_SERVER;

(async () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zc-measure-"));
  const child = spawn(serverBin, ["--port", "0", "--web", site, "--db", path.join(tmp, "s.db"), "--access-log", ""]);
  const url = await new Promise((resolve) => {
    let text = "";
    const on = (d) => {
      text += d;
      const m = /listening on (http:\/\/[0-9.]+:\d+)/.exec(text);
      if (m) resolve(m[1] + "/");
    };
    child.stdout.on("data", on);
    child.stderr.on("data", on);
  });
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage", `--user-data-dir=${path.join(tmp, "profile")}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  let bytes = 0;
  const files = {};
  page.on("response", async (r) => {
    const len = Number(r.headers()["content-length"] || 0);
    bytes += len;
    files[new URL(r.url()).pathname] = len;
  });
  const probe = async () => {
    const t = await page.evaluate(() => (window.zcReady && Module._zc_probe ? UTF8ToString(Module._zc_probe()) : ""));
    return t ? JSON.parse(t) : null;
  };
  const start = Date.now();
  await page.goto(url);
  let s = null;
  while (!(s && s.sceneName === "home")) {
    await sleep(50);
    s = await probe();
  }
  const toHome = Date.now() - start;
  const locate = (name) => page.evaluate((n) => {
    const p = Module._malloc(n.length + 1);
    stringToUTF8(n, p, n.length + 1);
    const r = UTF8ToString(Module._zc_locate(p));
    Module._free(p);
    return r ? JSON.parse(r) : null;
  }, name);
  await sleep(500);
  let at = await locate("PlayButton");
  await page.touchscreen.tap(at.x, at.y);
  while (!(s && s.sceneName === "game" && (s.dialogs || []).includes("HowtoPlay"))) { await sleep(100); s = await probe(); }
  await sleep(800);
  at = await locate("CloseButton");
  await page.touchscreen.tap(at.x, at.y);
  await sleep(1500);
  s = await probe();
  const pts = s.wheelPoints.map(([x, y]) => ({ x: x / s.pixelScale, y: (s.pixelHeight - y) / s.pixelScale }));
  await page.touchscreen.touchStart(pts[0].x, pts[0].y);
  await probe();  // resets the worst frame
  const worst = [];
  for (let round = 0; round < 3; ++round) {
    for (let i = 1; i < pts.length; ++i) {
      for (let k = 1; k <= 10; ++k) {
        const t = k / 10;
        await page.touchscreen.touchMove(pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t, pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t);
        await sleep(20);
        worst.push((await probe()).worstFrameMs);
      }
    }
  }
  await page.touchscreen.touchEnd();
  worst.sort((a, b) => a - b);
  console.log(JSON.stringify({
    firstDownloadBytes: bytes, files, pageLoadToHomeMs: toHome,
    frameMsMidSwipe: { median: worst[Math.floor(worst.length / 2)], p95: worst[Math.floor(worst.length * 0.95)], max: worst[worst.length - 1] },
  }, null, 1));
  await browser.close();
  child.kill();
})();
