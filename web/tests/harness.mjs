// What the browser tests and the measurements share: a local server for the built page and a
// headless Chromium (Debian's) driven over its DevTools protocol.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const site = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build-web');
export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
};

/// Serves `site` on 127.0.0.1 (a free port) as a web host would: gzip where the browser takes it,
/// the page's files only. `sent` counts the bytes that went out for each path.
export async function serve() {
  const sent = new Map();
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = url.pathname === '/' ? 'index.html' : url.pathname.slice(1);
    const file = path.join(site, name);
    if (!types[path.extname(name)] || name.includes('..') || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(file);
    // Asked to check again every time, and answered "not modified" when it is the same file:
    // the service worker's copy of a file the page has just loaded costs no second download.
    const tag = '"' + crypto.createHash('sha1').update(body).digest('hex') + '"';
    const headers = {
      'Content-Type': types[path.extname(name)],
      'Cache-Control': 'no-cache',
      'ETag': tag
    };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, {level: 9});
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    sent.set(name, (sent.get(name) || 0) + body.length);
    response.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

/// Headless Chromium drawing WebGL 2 in software (SwiftShader: there is no GPU here), with a fresh
/// profile. Chromium refuses to run as root inside its sandbox, so only then does it go without.
export async function launch() {
  const args = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    '--no-first-run',
    '--disable-extensions',
  ];
  if (os.userInfo().uid === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args,
  });
}

/// A small phone, upright: 360 x 640 CSS pixels at two device pixels each, touch only.
export const phone = {
  width: 360,
  height: 640,
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true
};

/// A fresh page in a context of its own (its own storage and service worker), with what the game
/// writes to the console collected in `page.lines`.
export async function newPage(browser, viewport = phone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('page error: ' + e.message));
  return page;
}

/// Loads (or reloads) the game and waits until its first frame is drawn; the milliseconds from
/// navigation to that frame.
export async function openGame(page, url) {
  await (url ? page.goto(url) : page.reload());
  try {
    await page.waitForFunction(
        () => window.tidyCloset && window.tidyCloset.firstFrameMs > 0, {timeout: 30000});
  } catch (e) {
    throw new Error('no first frame; the page said:\n' + page.lines.join('\n'));
  }
  return page.evaluate(() => window.tidyCloset.firstFrameMs);
}

/// What a player who has done the tutorial and is on closet 1 has stored, as the desktop's
/// `--closet 1` stores it.
export const returningPlayer = {
  TutorialDone: 'i:1',
  CurrentCloset: 'i:1'
};

/// Writes `values` (the game's keys, stored texts) into the page's storage before the game is
/// loaded, from another document of the same site.
export async function store(page, url, values) {
  await page.goto(url + 'manifest.webmanifest');
  await page.evaluate((v) => {
    for (const [key, text] of Object.entries(v)) localStorage.setItem('tidy-closet/' + key, text);
  }, values);
}

/// openGame, then on until a level is being played: in the tutorial's scene on a first visit, in
/// the game scene once the tutorial is done.
export async function openLevel(page, url) {
  const ms = await openGame(page, url);
  await waitForState(page, (s) => s.scene >= 1 && s.level !== null, 'a level being played');
  return ms;
}

export function state(page) {
  return page.evaluate(() => window.tidyCloset.state());
}

/// Polls the game's state until `holds(state)`; fails naming `what` and the last state's level.
export async function waitForState(page, holds, what, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  let last;
  while (Date.now() < until) {
    last = await state(page);
    if (holds(last)) return last;
    await sleep(100);
  }
  throw new Error(
      `the game never got to ${what}; its level: ${JSON.stringify(last && last.level)}`);
}

/// Waits until `rectOf(state)` is a rectangle with an area and the same on two frames: what
/// comes in by a tween moves on every frame until it is where it stays.
function untilInPlace(page, rectOf, what) {
  let last = null;
  return waitForState(page, (s) => {
    const r = rectOf(s);
    const seen = r && r[2] > r[0] && r[3] > r[1] && {frame: s.frame, rect: JSON.stringify(r)};
    const still = seen && last && seen.frame > last.frame && seen.rect === last.rect;
    if (seen && (!last || seen.frame > last.frame)) last = seen;
    return still;
  }, what);
}

/// Waits until the menu panel `name` has grown or slid in.
export function untilPanelIn(page, name) {
  return untilInPlace(
      page, (s) => s.screen.panels.find((p) => p.name === name && p.shown)?.rect, `${name} in place`);
}

/// Waits until the level takes closet taps and its closet has come in: a tap before then lands
/// where the closet is not yet.
export function untilClosetTaps(page) {
  return untilInPlace(page, (s) => s.level.isClosetDetectable && s.screen.closet,
                      'the closet in place, taking taps');
}

/// Waits until the menu panel `name` has shrunk or slid away and is put away.
export function untilPanelAway(page, name) {
  return waitForState(
      page, (s) => !s.screen.panels.some((p) => p.name === name && p.shown), `${name} put away`);
}

/// Waits until the rewarded video on screen has played to its end: 5 s of the game's time, which
/// a busy machine draws at a few frames a second, each moving the game on by at most 0.3 s, so
/// twice that or more.
export function untilVideoWatched(page) {
  return waitForState(page, (s) => s.adService.rewardEarned, 'the video watched to its end', 30000);
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/// Where a named target of the replay script ("@closet", "@storage:0") is on the page.
export function target(page, name) {
  return page.evaluate((n) => window.tidyCloset.target(n), name);
}

/// A finger down on `name` and up again a tenth of a second later, as a person taps.
export async function tap(page, name) {
  const p = await target(page, name);
  await page.touchscreen.touchStart(p.x, p.y);
  await sleep(100);
  await page.touchscreen.touchEnd();
}

/// A finger drawn from `from` to `to` (page points) in `steps` moves, one a frame or so.
export async function swipe(page, from, to, steps = 20) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(
        from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
}

/// Colour statistics of a PNG, decoded by the browser itself: its size, how many colours it has
/// and what share of it the commonest colour covers.
export async function pictureStats(browser, png) {
  return inPicturePage(browser, [png], (pixels) => {
    const counts = new Map();
    for (let i = 0; i < pixels[0].length; i += 4) {
      const c = (pixels[0][i] << 16) | (pixels[0][i + 1] << 8) | pixels[0][i + 2];
      counts.set(c, (counts.get(c) || 0) + 1);
    }
    return {colours: counts.size, commonest: Math.max(...counts.values()) / (pixels[0].length / 4)};
  });
}

/// The share of pixels that differ clearly between two PNGs of one size.
export async function pictureDifference(browser, a, b) {
  return inPicturePage(browser, [a, b], (pixels) => {
    let differ = 0;
    for (let i = 0; i < pixels[0].length; i += 4) {
      for (let k = 0; k < 3; ++k) {
        if (Math.abs(pixels[0][i + k] - pixels[1][i + k]) > 24) {
          ++differ;
          break;
        }
      }
    }
    return differ / (pixels[0].length / 4);
  });
}

async function inPicturePage(browser, pngs, measure) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (pictures, source) => {
      const pixels = [];
      for (const base64 of pictures) {
        const image = new Image();
        image.src = 'data:image/png;base64,' + base64;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        pixels.push(context.getImageData(0, 0, image.width, image.height).data);
      }
      return (0, eval)('(' + source + ')')(pixels);
    }, pngs.map((p) => Buffer.from(p).toString('base64')), measure.toString());
  } finally {
    await page.close();
  }
}

/// Where the tests leave their screenshots for a person to look at.
export function picturePath(name) {
  const folder = path.join(site, 'test-pictures');
  fs.mkdirSync(folder, {recursive: true});
  return path.join(folder, name);
}

/// The width and height a PNG's header gives.
export function pngSize(png) {
  const bytes = Buffer.from(png);
  assertPng(bytes);
  return {width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20)};
}

function assertPng(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature)) {
    throw new Error(`not a PNG (${bytes.length} bytes)`);
  }
}

/// Waits until the level's home icons have slid in and its menu buttons popped, so a tap on one
/// lands where it stays.
export function waitForHomeIcons(page) {
  return waitForState(page, (s) => {
    const home = s.menu && s.menu.home;
    return home && home.homeIconsX.length > 0 &&
        home.homeIconsX.every((x) => Math.abs(x - (home.homeIconsHiddenX - 225)) < 0.5) &&
        home.menuButtonsScale.every((scale) => Math.abs(scale - 1) < 1e-3);
  }, 'the home icons slid in');
}

/// The canvas's drawing surface in device pixels.
export function canvasSize(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {width: canvas.width, height: canvas.height};
  });
}

/// From the next load on, counts every animation frame and timer the page asks the browser for,
/// in `window.asked`.
export function countWhatIsAsked(page) {
  return page.evaluateOnNewDocument(() => {
    window.asked = {frames: 0, timers: 0};
    const frame = window.requestAnimationFrame.bind(window);
    const timer = window.setTimeout.bind(window);
    window.requestAnimationFrame = (f) => (++window.asked.frames, frame(f));
    window.setTimeout = (...args) => (++window.asked.timers, timer(...args));
  });
}

/// What the page has asked for so far (countWhatIsAsked), and how many frames the game played.
export function asked(page) {
  return page.evaluate(() => ({...window.asked, played: window.tidyCloset.state().frame}));
}

/// Waits until the page has asked for no animation frame for 1.5 s: nothing on screen moves.
export async function untilStill(page) {
  let before = await asked(page);
  for (let tries = 0; tries < 10; ++tries) {
    await sleep(1500);
    const now = await asked(page);
    if (now.frames === before.frames) return now;
    before = now;
  }
  throw new Error('the page never stood still');
}

/// What is wrong with the layout of the screen the page shows, from the state dump's "screen"
/// section, as a list of sentences (empty when nothing is): every control a finger reaches lies
/// inside the safe area and off the banner's band, no two overlap, a control put away lies
/// wholly off the screen, and every open panel lies inside the safe area above the banner and
/// clear of the coin counter. Half a pixel of rounding is allowed.
export function layoutFaults(screen) {
  const faults = [];
  const [w, h] = screen.size;
  const inside = (r, o) => r[0] >= o[0] - 0.5 && r[1] >= o[1] - 0.5 && r[2] <= o[2] + 0.5 &&
      r[3] <= o[3] + 0.5;
  const overlaps = (a, b) => a[0] < b[2] - 0.5 && b[0] < a[2] - 0.5 && a[1] < b[3] - 0.5 &&
      b[1] < a[3] - 0.5;
  const offScreen = (r) => r[2] <= 0.5 || r[3] <= 0.5 || r[0] >= w - 0.5 || r[1] >= h - 0.5;
  const clip = (r, o) => [Math.max(r[0], o[0]), Math.max(r[1], o[1]),
    Math.max(Math.max(r[0], o[0]), Math.min(r[2], o[2])),
    Math.max(Math.max(r[1], o[1]), Math.min(r[3], o[3]))];
  const {safeArea, banner} = screen;
  const reachable = [];
  for (const b of screen.buttons) {
    if (!b.shown) continue;
    const r = b.clip ? clip(b.rect, b.clip) : b.rect;
    if (b.reachable) {
      if (!inside(r, safeArea)) faults.push(`${b.name} [${r}] lies outside the safe area`);
      if (overlaps(r, banner)) faults.push(`${b.name} [${r}] lies under the banner`);
      reachable.push([b.name, r]);
    } else if (!b.onScreen && !b.clip && !offScreen(r)) {
      faults.push(`${b.name} [${r}] is put away half on the screen`);
    }
  }
  for (let i = 0; i < reachable.length; ++i) {
    for (let j = i + 1; j < reachable.length; ++j) {
      if (overlaps(reachable[i][1], reachable[j][1]))
        faults.push(`${reachable[i][0]} overlaps ${reachable[j][0]}`);
    }
  }
  for (const p of screen.panels) {
    if (!p.shown) continue;
    if (!inside(p.rect, safeArea)) faults.push(`${p.name} [${p.rect}] lies outside the safe area`);
    if (p.rect[1] < banner[3] - 0.5) faults.push(`${p.name} [${p.rect}] runs under the banner`);
    if (screen.coinCounter && screen.coinCounter.shown && overlaps(p.rect, screen.coinCounter.rect))
      faults.push(`${p.name} [${p.rect}] lies under the coin counter`);
  }
  return faults;
}
