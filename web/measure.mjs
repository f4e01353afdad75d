// Measures the built page (web/build first) in headless Chromium, as the browser tests run it:
//   node web/measure.mjs
// - what a first visit transfers, gzip-compressed as a web host sends it, file by file;
// - the time from navigation to the first frame drawn, cold (a first visit) and warm (a reload,
//   the files from the service worker), the median of several loads each;
// - frame time while a finger swipes items into a storage: the interval between frames and the
//   main thread's work per frame.
// It reports; it asserts nothing.
import {launch, newPage, openGame, openLevel, returningPlayer, serve, sleep, state, store, tap,
        target, waitForState} from './tests/harness.mjs';

const loads = 5;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const kB = (bytes) => (bytes / 1024).toFixed(0).padStart(6) + ' kB';

const server = await serve();
const browser = await launch();
try {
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
} finally {
  await browser.close();
  await server.close();
}
