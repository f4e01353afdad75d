// Measures the built page (web/build first) in headless Chromium, as the browser tests run it:
//   node web/measure.mjs
// - what a first visit transfers, gzip-compressed as a web host sends it, file by file;
// - the time from navigation to the first frame drawn, cold (a first visit) and warm (a reload,
//   the files from the service worker), the median of several loads each;
// - frame time while a finger swipes items into a storage: the interval between frames and the
//   main thread's work per frame;
// - CPU while nothing moves: the closet waiting for its first tap for 20 s, in % of a core, for
//   the whole browser (every process of it, from /proc) and for the page's main thread, beside an
//   empty WebGL 2 page that drew once; runs of the two alternate, medians and ranges of 3.
// `node web/measure.mjs still` measures only the last. It reports; it asserts nothing.
import fs from 'node:fs';
import os from 'node:os';

import {countWhatIsAsked, launch, newPage, openGame, openLevel, returningPlayer, serve, sleep,
        state, store, tap, target, untilStill, waitForState} from './tests/harness.mjs';

const loads = 5;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const kB = (bytes) => (bytes / 1024).toFixed(0).padStart(6) + ' kB';

/// CPU seconds used so far by process `root` and every process below it.
function treeCpuSeconds(root) {
  const parent = new Map(), used = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      parent.set(Number(pid), Number(fields[1]));
      used.set(Number(pid), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  const inTree = (pid) => pid === root || (parent.has(pid) && pid > 1 && inTree(parent.get(pid)));
  let ticks = 0;
  for (const [pid, t] of used)
    if (inTree(pid)) ticks += t;
  return ticks / 100;  // USER_HZ
}

/// % of a core the browser and the page's main thread use over `seconds` of `page` as it is.
async function stillCpu(browser, page, seconds) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics'))
                               .metrics.find((m) => m.name === 'TaskDuration')
                               .value;
  const pid = browser.process().pid;
  const start = {wall: Date.now(), tree: treeCpuSeconds(pid), main: await busy()};
  await sleep(seconds * 1000);
  const wall = (Date.now() - start.wall) / 1000;
  return {
    browser: 100 * (treeCpuSeconds(pid) - start.tree) / wall,
    main: 100 * (await busy() - start.main) / wall
  };
}

const range = (values, digits = 2) => `${median(values).toFixed(digits)} (${
    Math.min(...values).toFixed(digits)}-${Math.max(...values).toFixed(digits)})`;

async function measureStill(server, browser) {
  const game = [], silent = [], empty = [];
  for (let run = 0; run < 3; ++run) {
    for (const [values, into] of [[returningPlayer, game],
                                  [{...returningPlayer, IsBgMusicOn: 'i:0'}, silent]]) {
      const page = await newPage(browser);
      await countWhatIsAsked(page);
      await store(page, server.url, values);
      await openLevel(page, server.url);
      await untilStill(page);
      into.push(await stillCpu(browser, page, 20));
      await page.browserContext().close();
    }

    const blank = await newPage(browser);
    await blank.setContent('<canvas width="720" height="1280"></canvas>');
    await blank.evaluate(() => {
      const gl = document.querySelector('canvas').getContext('webgl2');
      gl.clearColor(0.2, 0.25, 0.3, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
    });
    await sleep(3000);
    empty.push(await stillCpu(browser, blank, 20));
    await blank.browserContext().close();
  }
  const load = os.loadavg()[0].toFixed(1);
  console.log(`still for 20 s, % of a core, median (range) of 3 (load average ${load}, ${
      os.cpus().length} cores):`);
  for (const [name, runs] of [['the closet, music on', game], ['the closet, music off', silent],
                              ['an empty WebGL 2 page', empty]]) {
    console.log(`  ${name.padEnd(22)} browser ${range(runs.map((r) => r.browser))}, page's main ` +
                `thread ${range(runs.map((r) => r.main))}`);
  }
}

const server = await serve();
const browser = await launch();
try {
  if (process.argv[2] !== 'still') await measureLoadsAndSwipes(server, browser);
  await measureStill(server, browser);
} finally {
  await browser.close();
  await server.close();
}

async function measureLoadsAndSwipes(server, browser) {
  // Sizes: one first visit, counted as it is sent.
  const visit = await newPage(browser);
  await openGame(visit, server.url);
  await visit.browserContext().close();
  let total = 0;
  console.log('transferred on a first visit (gzip):');
  for (const [file, bytes] of [...server.sent].sort((a, b) => b[1] - a[1])) {
    console.log(`  ${file.padEnd(22)}${kB(bytes)}`);
    total += bytes;
  }
  console.log(`  ${'total'.padEnd(22)}${kB(total)}`);

  // First frame, cold and warm.
  const cold = [], warm = [];
  for (let i = 0; i < loads; ++i) {
    const page = await newPage(browser);
    cold.push(await openGame(page, server.url));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    warm.push(await openGame(page));
    await page.browserContext().close();
  }
  console.log(
      `navigation to first frame: first visit ${median(cold).toFixed(0)} ms, ` +
      `reload ${median(warm).toFixed(0)} ms (medians of ${loads}; ` +
      `first visits ${cold.map((m) => m.toFixed(0)).join(', ')})`);

  // Swiping, on closet 1 of a player past the tutorial: closet open, the drawer box in focus, the
  // first basket picked, then a finger drawn to and fro over the box's cells.
  const page = await newPage(browser);
  await store(page, server.url, returningPlayer);
  await openLevel(page, server.url);
  await waitForState(page, (s) => s.level.isClosetDetectable, 'taking closet taps');
  await tap(page, '@closet');
  await waitForState(page, (s) => s.level.isClosetOpen && s.level.isClosetDetectable, 'open');
  await tap(page, '@storage:0');
  await waitForState(page, (s) => s.level.currentStorage === 0, 'the storage in focus');
  await sleep(1500);
  await tap(page, '@basket:0');
  await waitForState(page, (s) => s.level.currentBasket === 0, 'the basket picked');
  const from = await target(page, '@cell:0:0,0,0');
  const to = await target(page, '@cell:0:2,0,1');
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics'))
                               .metrics.find((m) => m.name === 'TaskDuration')
                               .value;
  const before = {frame: (await state(page)).frame, busy: await busy()};
  const intervals = page.evaluate(() => new Promise((resolve) => {
                                    const times = [];
                                    const frame = (t) => {
                                      times.push(t);
                                      if (times.length < 121)
                                        requestAnimationFrame(frame);
                                      else
                                        resolve(times.slice(1).map((x, i) => x - times[i]));
                                    };
                                    requestAnimationFrame(frame);
                                  }));
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 0; i < 40; ++i) {
    const t = (i % 20) / 20, p = i % 40 < 20 ? t : 1 - t;
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p);
  }
  await page.touchscreen.touchEnd();
  const gaps = await intervals;
  const after = {frame: (await state(page)).frame, busy: await busy()};
  const placed = (await state(page)).level.placedItems;
  const frames = after.frame - before.frame;
  console.log(
      `swiping (${placed} items placed): frame interval median ` +
      `${median(gaps).toFixed(1)} ms, worst ${Math.max(...gaps).toFixed(1)} ms; ` +
      `main thread ${(1000 * (after.busy - before.busy) / frames).toFixed(2)} ms a frame ` +
      `over ${frames} frames`);
  await page.browserContext().close();
}
