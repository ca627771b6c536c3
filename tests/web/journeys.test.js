// The web edition played in Debian's chromium, headless: a phone (390x844 at three device pixels per
// CSS pixel, touch) and a desktop window (mouse). Needs ZC_WEB_SITE (build/web/site) and
// ZC_SERVER (a zentrix-server binary); the browser is chromium on PATH unless CHROMIUM names one.
// Screenshots go to ZC_WEB_SHOTS when it is set.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const site = process.env.ZC_WEB_SITE;
const serverBin = process.env.ZC_SERVER;
const shots = process.env.ZC_WEB_SHOTS || "";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

// The game server on a free port, serving the edition; resolves to its address.
function startServer(tmp) {
  return new Promise((resolve, reject) => {
    const child = spawn(serverBin, ["--port", "0", "--web", site, "--db", path.join(tmp, "server.db"), "--access-log", ""], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    let text = "";
    const onData = (d) => {
      text += d.toString();
      const m = /listening on (http:\/\/[0-9.]+:\d+)/.exec(text);
      if (m) resolve({ child, url: m[1] + "/" });
    };
    child.stdout.on("data", onData);
    child.stderr.on("data", onData);
    child.on("exit", (code) => reject(new Error(`zentrix-server exited (${code}): ${text}`)));
  });
}

let server;
let browser;
let tmp;

test.before(async () => {
  assert.ok(site && fs.existsSync(path.join(site, "index.html")), "ZC_WEB_SITE must name the built site folder");
  assert.ok(serverBin && fs.existsSync(serverBin), "ZC_SERVER must name the zentrix-server binary");
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zc-web-"));
  server = await startServer(tmp);
  // WebGL in software (SwiftShader), asked for by name: the automatic fallback is on its way out.
  const args = ["--headless", "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage", `--user-data-dir=${path.join(tmp, "profile")}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, protocolTimeout: 120000 });
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.child.kill();
});

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

// A fresh page (its own storage) that records what the console reports as errors.
async function openPage(viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on("console", (m) => {
    if (m.type() === "error") page.errors.push(m.text());
  });
  page.on("pageerror", (e) => page.errors.push(String(e)));
  page.touch = viewport.hasTouch;
  return page;
}

async function probe(page) {
  const text = await page.evaluate(() => (window.zcReady && Module._zc_probe ? UTF8ToString(Module._zc_probe()) : ""));
  return text ? JSON.parse(text) : null;
}

async function waitFor(page, what, check, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await probe(page);
    if (last && check(last)) return last;
    await sleep(200);
  }
  throw new Error(`${what}: not within ${seconds} s; last state ${JSON.stringify(last)}`);
}

async function locate(page, name) {
  const text = await page.evaluate((n) => {
    const p = Module._malloc(n.length + 1);
    stringToUTF8(n, p, n.length + 1);
    const r = UTF8ToString(Module._zc_locate(p));
    Module._free(p);
    return r;
  }, name);
  return text ? JSON.parse(text) : null;
}

async function tap(page, name) {
  let at = null;
  for (let i = 0; i < 50 && !at; ++i) {
    at = await locate(page, name);
    if (!at) await sleep(100);
  }
  assert.ok(at, `no active ${name} to tap`);
  if (page.touch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
}

// The wheel's letters for a word, in the page's CSS pixels.
function wheelPath(state, word) {
  const used = new Set();
  return [...word].map((letter) => {
    const slot = [...state.wheel].findIndex((c, i) => c === letter && !used.has(i));
    assert.ok(slot >= 0, `the wheel ${state.wheel} has no free ${letter} for ${word}`);
    used.add(slot);
    const [x, y] = state.wheelPoints[slot];
    return { x: x / state.pixelScale, y: (state.pixelHeight - y) / state.pixelScale };
  });
}

// A real swipe: the finger (or the mouse button) goes down on the first letter, moves through
// the others in small steps and comes up on the last.
async function swipe(page, word) {
  const points = wheelPath(await probe(page), word);
  const steps = 8;
  if (page.touch) {
    await page.touchscreen.touchStart(points[0].x, points[0].y);
    for (let i = 1; i < points.length; ++i) {
      for (let s = 1; s <= steps; ++s) {
        const t = s / steps;
        await page.touchscreen.touchMove(points[i - 1].x + (points[i].x - points[i - 1].x) * t,
          points[i - 1].y + (points[i].y - points[i - 1].y) * t);
        await sleep(16);
      }
    }
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.move(points[0].x, points[0].y);
    await page.mouse.down();
    for (let i = 1; i < points.length; ++i) {
      await page.mouse.move(points[i].x, points[i].y, { steps });
      await sleep(16);
    }
    await page.mouse.up();
  }
  await sleep(700);
}

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

async function reachHome(page) {
  await page.goto(server.url);
  return waitFor(page, "the home screen", (s) => s.sceneName === "home");
}

// From home: Play, the how-to-play page closed, the three words of level 1 swiped, the win.
async function solveFirstLevel(page, prefix) {
  await tap(page, "PlayButton");
  await waitFor(page, "the first level", (s) => s.sceneName === "game" && (s.dialogs || []).includes("HowtoPlay"));
  await sleep(600);
  await tap(page, "CloseButton");
  await waitFor(page, "the board", (s) => !(s.dialogs || []).includes("HowtoPlay") && s.wheel);
  await sleep(400);
  await swipe(page, "NOW");
  await swipe(page, "OWN");
  await shot(page, `${prefix}-level1.png`);
  await swipe(page, "WON");
  const won = await waitFor(page, "the win", (s) => (s.dialogs || []).includes("Win"), 20);
  assert.ok(won.board.every((line) => !line.shown.includes("0")), `every answer shown: ${JSON.stringify(won.board)}`);
  await sleep(1800);
  await shot(page, `${prefix}-win.png`);
  await tap(page, "NextButton");
  // The coins are paid at Next, before the next board is built: wait for a board that is not level 1's.
  return waitFor(page, "level 2 with the reward", (s) => s.sceneName === "game" && s.coins > 0 && s.board &&
    s.board.length > 0 && !s.board.some((l) => l.answer === "NOW"), 20);
}

test("phone: home, a touch swipe solves level 1, a reload keeps the progress", async () => {
  const page = await openPage(phone);
  const home = await reachHome(page);
  assert.strictEqual(home.pixelScale, 3, "drawn at the device's pixel density");
  assert.deepStrictEqual([home.pixelWidth, home.pixelHeight], [1170, 2532]);
  await sleep(1000);
  await shot(page, "phone-home.png");
  const next = await solveFirstLevel(page, "phone");
  // The reward was flushed to the store and copied to IndexedDB; a reload starts from there.
  await sleep(1000);
  await page.reload();
  const again = await waitFor(page, "home after the reload", (s) => s.sceneName === "home");
  assert.strictEqual(again.coins, next.coins, "the coins of level 1 are still there");
  await tap(page, "PlayButton");
  const resumed = await waitFor(page, "the next level after the reload", (s) => s.sceneName === "game" && s.board);
  assert.deepStrictEqual(resumed.board.map((l) => l.answer), next.board.map((l) => l.answer), "play goes on at level 2");
  assert.deepStrictEqual(page.errors, []);
  await page.browserContext().close();
});

test("desktop: home, a mouse swipe solves level 1", async () => {
  const page = await openPage(desktop);
  const home = await reachHome(page);
  assert.deepStrictEqual([home.pixelWidth, home.pixelHeight], [1280, 800], "the window follows the page");
  await sleep(1000);
  await shot(page, "desktop-home.png");
  await solveFirstLevel(page, "desktop");
  assert.deepStrictEqual(page.errors, []);
  await page.browserContext().close();
});

// A finger's way across the wheel in small steps, held down; other fingers act in between.
async function glide(finger, from, to, steps = 6) {
  for (let s = 1; s <= steps; ++s) {
    await finger.move(from.x + (to.x - from.x) * s / steps, from.y + (to.y - from.y) * s / steps);
    await sleep(16);
  }
}

test("phone: a second finger changes nothing, and the page itself never scrolls, zooms or selects", async () => {
  const page = await openPage(phone);
  await reachHome(page);
  // Where a finger lands, the browser's own gestures are off.
  const styles = await page.evaluate(() => ["html", "body", "canvas"].map((sel) => {
    const s = getComputedStyle(document.querySelector(sel));
    return { sel, touchAction: s.touchAction, userSelect: s.userSelect || s.webkitUserSelect };
  }));
  for (const s of styles) assert.deepStrictEqual([s.touchAction, s.userSelect], ["none", "none"], `${s.sel} style`);
  const blocked = await page.evaluate(() => ["selectstart", "contextmenu", "dblclick", "touchmove"].filter((type) => {
    const e = new Event(type, { bubbles: true, cancelable: true });
    document.body.dispatchEvent(e);  // beside the canvas: the game's own handlers want real events
    return !e.defaultPrevented;
  }));
  assert.deepStrictEqual(blocked, [], "the page's handlers cancel these");

  await tap(page, "PlayButton");
  await waitFor(page, "the first level", (s) => s.sceneName === "game" && (s.dialogs || []).includes("HowtoPlay"));
  await sleep(600);
  await tap(page, "CloseButton");
  const state = await waitFor(page, "the board", (s) => !(s.dialogs || []).includes("HowtoPlay") && s.wheel);
  await sleep(400);
  const shown = async () => Object.fromEntries((await probe(page)).board.map((l) => [l.answer, !l.shown.includes("0")]));
  const [n, o, w] = wheelPath(state, "NOW");

  // The first finger spells NOW while a second one goes down on W and wanders over the other
  // letters, lifting before the first does.
  const first = await page.touchscreen.touchStart(n.x, n.y);
  await glide(first, n, { x: (n.x + o.x) / 2, y: (n.y + o.y) / 2 });
  const second = await page.touchscreen.touchStart(w.x, w.y);
  await glide(second, w, n);
  await glide(first, { x: (n.x + o.x) / 2, y: (n.y + o.y) / 2 }, o);
  await glide(second, n, o);
  await glide(first, o, w);
  await second.end();
  await sleep(100);
  await first.end();
  await sleep(900);
  assert.deepStrictEqual(await shown(), { NOW: true, OWN: false, WON: false }, "only the first finger's word");

  // A finger still down when the first lifts does not take over: its way spells OWN, which stays hidden.
  const lone = await page.touchscreen.touchStart(w.x, w.y);
  const late = await page.touchscreen.touchStart(o.x, o.y);
  await sleep(100);
  await lone.end();
  await sleep(100);
  await glide(late, o, w);
  await glide(late, w, n);
  await late.end();
  await sleep(900);
  assert.deepStrictEqual(await shown(), { NOW: true, OWN: false, WON: false }, "the second finger spells nothing");
  await swipe(page, "OWN");
  assert.deepStrictEqual(await shown(), { NOW: true, OWN: true, WON: false }, "one finger plays on afterwards");

  // Pinching and flicking over the game leave the page as it was, and nothing is selected.
  const cdp = await page.createCDPSession();
  await cdp.send("Input.synthesizePinchGesture", { x: 195, y: 420, scaleFactor: 2.5, gestureSourceType: "touch" });
  await cdp.send("Input.synthesizeScrollGesture", { x: 195, y: 600, yDistance: -400, xDistance: -150, gestureSourceType: "touch" });
  await sleep(300);
  const view = await page.evaluate(() => ({ scale: visualViewport.scale, x: scrollX, y: scrollY,
    top: visualViewport.offsetTop, left: visualViewport.offsetLeft, selected: String(getSelection()) }));
  assert.deepStrictEqual(view, { scale: 1, x: 0, y: 0, top: 0, left: 0, selected: "" });
  assert.deepStrictEqual(page.errors, []);
  await page.browserContext().close();
});

test("offline start: the no-network panel, then a playable level once the network is back", async () => {
  const page = await openPage(phone);
  await page.goto(server.url);
  await page.waitForFunction(() => window.zcReady === true, { timeout: 60000 });
  // The page and its files are loaded; the network goes before the game looks for it.
  await page.setOfflineMode(true);
  await waitFor(page, "the loading screen", (s) => s.sceneName === "start");
  let panel = null;
  for (let i = 0; i < 300 && !panel; ++i) {
    panel = await locate(page, "AlertPanel");
    if (!panel) await sleep(100);
  }
  assert.ok(panel, "the no-network panel shows");
  await shot(page, "phone-offline.png");
  await page.setOfflineMode(false);
  await tap(page, "RetryButton");
  await waitFor(page, "home once online", (s) => s.sceneName === "home");
  await tap(page, "PlayButton");
  const level = await waitFor(page, "a playable level", (s) => s.sceneName === "game" && s.wheel);
  assert.ok(level.wheel.length >= 3);
  // The browser itself reports the requests it could not make while offline; nothing else.
  assert.deepStrictEqual(page.errors.filter((e) => !/ERR_INTERNET_DISCONNECTED|Failed to fetch|ERR_NETWORK/.test(e)), []);
  await page.browserContext().close();
});
