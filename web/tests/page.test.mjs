// The web build in a real browser: Debian's Chromium, headless, against the built page served on
// 127.0.0.1. Run by ./run-tests after web/build; `node --test web/tests/` runs them alone.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {launch, newPage, openGame, openLevel, pictureDifference, picturePath, pictureStats, returningPlayer, serve, site, sleep, state, store, swipe, tap, target, waitForState} from './harness.mjs';

let server;
let browser;
let whyNoBrowser = '';

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: run web/build`);
  server = await serve();
  try {
    browser = await launch();
  } catch (e) {
    whyNoBrowser = e.message.split('\n')[0];
    console.log(`# browser tests skipped: Chromium cannot start here (${whyNoBrowser})`);
  }
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

/// A test in the browser, given a minute at most; skipped where no browser could start (the
/// reason was printed once).
function browserTest(name, body) {
  test(name, {timeout: 60000}, async (t) => {
    if (!browser) {
      t.skip(`Chromium cannot start here: ${whyNoBrowser}`);
      return;
    }
    try {
      await body(t);
    } finally {
      // A page left open would go on playing, and slow every test after it.
      for (const context of browser.browserContexts()) {
        if (context !== browser.defaultBrowserContext()) await context.close();
      }
    }
  });
}

browserTest('a first visit opens the tutorial full size, first frame in real colours', async () => {
  const page = await newPage(browser);
  await openGame(page, server.url);
  assert.equal(await page.title(), 'Tidy Closet');
  // From the loading scene to the tutorial's, which asks for the first tap.
  const s = await waitForState(
      page, (s) => s.scene === 1 && s.tutorial.instruction.shown, 'the tutorial asking for a tap');
  assert.equal(s.tutorial.instruction.text, 'Tap to Open the Fridge');
  // The canvas covers the phone's screen and draws at its pixel ratio.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    return {width: c.width, height: c.height, box: [box.left, box.top, box.width, box.height]};
  });
  assert.deepEqual(canvas, {width: 720, height: 1280, box: [0, 0, 360, 640]});

  const picture = await page.screenshot({path: picturePath('first-frame.png')});
  const stats = await pictureStats(browser, picture);
  assert.ok(stats.colours >= 50, `only ${stats.colours} colours: nothing was drawn`);
  assert.ok(stats.commonest < 0.8, `one colour covers ${stats.commonest} of the screen`);
  assert.deepEqual(page.lines.filter((l) => /error|WebGL:/i.test(l)), []);
});

browserTest('touches open the closet and focus a storage, as the game state says', async () => {
  const page = await newPage(browser);
  await openLevel(page, server.url);
  await waitForState(page, (s) => s.level.isClosetDetectable, 'taking closet taps');
  const closed = await page.screenshot({path: picturePath('closet-closed.png')});
  assert.equal((await state(page)).level.isClosetOpen, false);

  await tap(page, '@closet');
  // The first touch takes the phone's whole screen (once the browser has made the change).
  await page.waitForFunction(
      () => document.fullscreenElement === document.documentElement, {timeout: 10000});
  await waitForState(
      page, (s) => s.level.isClosetOpen && s.tutorial.step === 'ClickStorage',
      'an open closet, the tutorial asking for a storage');
  await tap(page, '@storage:0');
  const focused = await waitForState(
      page, (s) => s.level.currentStorage === 0 && s.tutorial.step === 'ClickBasket',
      'storage 0 in focus, the tutorial asking for a basket');
  assert.ok(
      focused.sounds.some((p) => p.clip.endsWith('/doorsOpen')), 'the doors were heard opening');
  await sleep(1500);  // the camera settles on the storage
  const picture = await page.screenshot({path: picturePath('storage-focused.png')});
  const changed = await pictureDifference(browser, closed, picture);
  assert.ok(changed > 0.1, `only ${changed} of the screen changed`);

  // A swipe, and a pinch, over the page move nothing of the page itself, select nothing and zoom
  // nothing.
  await swipe(page, {x: 50, y: 500}, {x: 300, y: 100}, 8);
  const cdp = await page.createCDPSession();
  const fingers = (spread) => [{x: 180 - spread, y: 300, id: 1}, {x: 180 + spread, y: 340, id: 2}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(20)});
  for (const spread of [40, 60, 80, 100]) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(spread)});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  assert.deepEqual(
      await page.evaluate(
          () =>
              [window.scrollX, window.scrollY, window.visualViewport.scale,
               String(window.getSelection())]),
      [0, 0, 1, '']);
});

browserTest('coins earned from a video are still there after a reload', async () => {
  const page = await newPage(browser);
  await store(page, server.url, returningPlayer);
  await openLevel(page, server.url);
  await tap(page, '@button:ShopButton');
  await waitForState(page, (s) => s.menu.panel === 'ShopPanel', 'the shop open');
  // The shop grows in over 0.25 s; a tap while it grows would leave the button under the finger.
  await sleep(600);
  await tap(page, '@button:WatchAdButton');
  await waitForState(page, (s) => s.adService.rewardEarned, 'the video watched to its end');
  await tap(page, '@ad:close');
  await waitForState(page, (s) => s.menu.coins.stored === 100, 'the coins paid');
  // Kept in the browser's storage at once, in the game's own form.
  assert.equal(await page.evaluate(() => localStorage.getItem('tidy-closet/Coins')), 'i:100');

  await openLevel(page);
  const s = await waitForState(page, (s) => s.menu.coins.shown === 100, 'the coins shown');
  assert.equal(s.menu.coins.stored, 100);
  assert.equal(s.scene, 2);
});

browserTest(
    'an unreadable stored value is moved aside, named, and starts from its default', async () => {
      const page = await newPage(browser);
      await store(page, server.url, {...returningPlayer, CurrentCloset: 'i:3', Coins: 'lots'});
      await openLevel(page, server.url);
      const s = await state(page);
      assert.equal(s.prefs.Coins, 0);
      assert.equal(s.level.closet, 3, 'the readable values are kept');
      const warnings = page.lines.filter((l) => l.includes('could not be read'));
      assert.equal(warnings.length, 1, page.lines.join('\n'));
      assert.match(warnings[0], /"Coins" \("lots" is neither/);
      const aside = await page.evaluate(
          () => Object.keys(localStorage)
                    .filter((k) => k.endsWith('/Coins'))
                    .map((k) => [k, localStorage.getItem(k)]));
      assert.equal(aside.length, 1);
      assert.match(aside[0][0], /^tidy-closet\.broken-\d{8}-\d{6}\/Coins$/);
      assert.equal(aside[0][1], 'lots');
    });

browserTest(
    'a storage full at load is still read: the returning player plays on, writes kept in memory',
    async () => {
      const page = await newPage(browser);
      await store(page, server.url, {...returningPlayer, CurrentCloset: 'i:3', Coins: 'i:40'});
      // The rest of the site's storage filled, as other pages of the site may have left it.
      await page.evaluate(() => {
        localStorage.setItem('filler-pad', '');
        let chunk = 'x'.repeat(1 << 20);
        for (let i = 0; chunk.length > 0; ++i) {
          try {
            localStorage.setItem('filler-' + i, chunk);
          } catch (e) {
            chunk = chunk.slice(0, chunk.length >> 1);
          }
        }
        // Then a character at a time, until not even the balance after the payment fits.
        for (let pad = 'x';; pad += 'x') {
          try {
            localStorage.setItem('tidy-closet/Coins', 'i:140');
          } catch (e) {
            break;
          }
          localStorage.setItem('tidy-closet/Coins', 'i:40');
          try {
            localStorage.setItem('filler-pad', pad);
          } catch (e) {
            break;
          }
        }
      });
      await openLevel(page, server.url);
      const s = await state(page);
      assert.equal(s.scene, 2, 'the game scene, not the tutorial');
      assert.equal(s.level.closet, 3);
      assert.equal(s.prefs.Coins, 40);

      // A payment the storage refuses is kept for the visit, and the player is told once.
      await tap(page, '@button:ShopButton');
      await waitForState(page, (s) => s.menu.panel === 'ShopPanel', 'the shop open');
      await sleep(600);
      await tap(page, '@button:WatchAdButton');
      await waitForState(page, (s) => s.adService.rewardEarned, 'the video watched to its end');
      await tap(page, '@ad:close');
      await waitForState(page, (s) => s.menu.coins.stored === 140, 'the coins paid');
      assert.equal(await page.evaluate(() => localStorage.getItem('tidy-closet/Coins')), 'i:40');
      const told = page.lines.filter((l) => l.includes('could not save'));
      assert.equal(told.length, 1, page.lines.join('\n'));
      assert.match(told[0], /QuotaExceededError/);
    });

browserTest(
    'a storage that cannot be read at all is never written and the game plays from the start',
    async () => {
      const page = await newPage(browser);
      await store(page, server.url, returningPlayer);
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'localStorage', {
          get() {
            throw new DOMException('The storage is switched off', 'SecurityError');
          }
        });
      });
      await openLevel(page, server.url);
      const s = await state(page);
      assert.equal(s.scene, 1, 'the tutorial, from the defaults');
      const told = page.lines.filter((l) => l.includes('could not be read'));
      assert.equal(told.length, 1, page.lines.join('\n'));
      assert.match(told[0], /SecurityError/);
    });

browserTest(
    'a hidden page loses focus, and coming back shows the app-open ad over the game', async () => {
      const page = await newPage(browser);
      await store(page, server.url, returningPlayer);
      await openLevel(page, server.url);
      await waitForState(page, (s) => s.level.isClosetDetectable, 'taking closet taps');
      // The page is hidden (or shown), and the game's state is read in the same moment: no frame
      // comes in between, as none would while a page is really hidden.
      const setHidden = (hidden) => page.evaluate((h) => {
        const before = window.tidyCloset.state().frame;
        Object.defineProperty(document, 'hidden', {value: h, configurable: true});
        Object.defineProperty(
            document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
        return {before, after: window.tidyCloset.state()};
      }, hidden);
      const focusLost = (s) => s.analytics.filter((e) => /Focus Loose/.test(e.design || ''));
      const appOpen = (s) => s.ads.filter((r) => r.format === 'app-open');

      const hidden = await setHidden(true);
      assert.deepEqual(focusLost(hidden.after).map((e) => e.frame), [hidden.before + 1]);
      assert.deepEqual(appOpen(hidden.after), []);
      await setHidden(false);
      const shown = await waitForState(
          page, (s) => s.adService.showing === 'app-open', 'the app-open ad on screen');
      assert.equal(focusLost(shown).length, 1, 'showing the page again loses nothing more');
      assert.equal(appOpen(shown).length, 1);

      // Touches on the ad are the ad's: the closet behind it stays shut.
      await tap(page, '@closet');
      await sleep(300);
      assert.equal((await state(page)).level.isClosetOpen, false);
      await waitForState(page, (s) => s.adService.closeButton, 'the ad\'s close button');
      await page.screenshot({path: picturePath('app-open-ad.png')});
      await tap(page, '@ad:close');
      await waitForState(page, (s) => s.adService.showing === null, 'the ad closed');
      await tap(page, '@closet');
      await waitForState(page, (s) => s.level.isClosetOpen, 'the closet open');
    });

browserTest('the game sounds through Web Audio, and a hidden page is silent', async () => {
  const page = await newPage(browser);
  // Every buffer the page starts, and the page's audio context, as the browser sees them.
  await page.evaluateOnNewDocument(() => {
    window.heard = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function(...args) {
      window.heard.push({seconds: this.buffer.duration, loop: this.loop});
      return start.apply(this, args);
    };
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
      constructor(...args) {
        super(...args);
        window.audioContext = this;
      }
    };
  });
  await openLevel(page, server.url);
  await waitForState(page, (s) => s.level.isClosetDetectable, 'taking closet taps');
  await tap(page, '@closet');
  const s = await waitForState(
      page, (s) => s.sounds.some((p) => p.clip.endsWith('/doorsOpen')), 'the doors heard opening');
  await sleep(200);
  const heard = await page.evaluate(() => window.heard);
  // The music loops; each sound the game played is a buffer the browser started.
  assert.equal(heard.filter((h) => h.loop).length, 1, JSON.stringify(heard));
  assert.equal(heard.filter((h) => !h.loop).length, s.sounds.length - 1, JSON.stringify(s.sounds));
  assert.ok(heard.every((h) => h.seconds > 0.05));

  const contextState = () => page.evaluate(() => window.audioContext.state);
  assert.equal(await contextState(), 'running');
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await sleep(200);
  assert.equal(await contextState(), 'suspended');
  await setHidden(false);
  await sleep(200);
  assert.equal(await contextState(), 'running');
});

browserTest(
    'where a page may sound only after a touch, the music and that touch\'s sounds wait for it',
    async () => {
      const page = await newPage(browser);
      // A phone's browser: the page's audio context is held until the player touches the page.
      await page.evaluateOnNewDocument(() => {
        window.heard = [];
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function(...args) {
          window.heard.push({seconds: this.buffer.duration, loop: this.loop});
          return start.apply(this, args);
        };
        const Context = window.AudioContext;
        window.AudioContext = class extends Context {
          constructor(...args) {
            super(...args);
            this.held = true;
          }
          get state() {
            return this.held ? 'suspended' : super.state;
          }
          resume() {
            if (!this.held) return super.resume();
            this.held = false;
            if (this.onstatechange) this.onstatechange();
            return Promise.resolve();
          }
        };
      });
      await openLevel(page, server.url);
      await waitForState(page, (s) => s.level.isClosetDetectable, 'taking closet taps');
      const played = (await state(page)).sounds.map((p) => p.clip);
      assert.ok(played.includes('sounds/music'), JSON.stringify(played));
      assert.deepEqual(
          await page.evaluate(() => window.heard), [], 'nothing sounds before a touch');

      await tap(page, '@closet');
      await waitForState(
          page, (s) => s.sounds.some((p) => p.clip.endsWith('/doorsOpen')),
          'the doors heard opening');
      await sleep(200);
      const heard = await page.evaluate(() => window.heard);
      assert.equal(heard.filter((h) => h.loop).length, 1, 'the music begins at the first touch');
      assert.ok(heard.some((h) => !h.loop), 'the doors are heard');
    });

browserTest('a lost drawing context comes back and the game is drawn again', async () => {
  const page = await newPage(browser);
  await store(page, server.url, returningPlayer);  // a still scene: no hand guide moving
  await openLevel(page, server.url);
  await sleep(500);
  const before = await page.screenshot();
  await page.evaluate(() => {
    const lose =
        document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 300);
  });
  await sleep(1500);
  const again = await page.screenshot({path: picturePath('context-restored.png')});
  assert.ok((await pictureStats(browser, again)).colours >= 50, 'nothing is drawn');
  assert.ok(await pictureDifference(browser, before, again) < 0.05);
});

browserTest('a wide window shows the game as an upright column in the middle', async () => {
  const page = await newPage(browser, {width: 1000, height: 600, deviceScaleFactor: 1});
  await openLevel(page, server.url);
  const box = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  });
  assert.deepEqual(box, [275, 0, 450, 600]);
  // The game's own targets land inside the column.
  const closet = await target(page, '@closet');
  assert.ok(closet.x > 275 && closet.x < 725, JSON.stringify(closet));
});

browserTest('a browser without WebGL 2 is told so on the page', async () => {
  const page = await newPage(browser);
  await page.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  await page.goto(server.url);
  await page.waitForFunction(
      () => document.getElementById('status').classList.contains('failed'), {timeout: 30000});
  assert.equal(
      await page.$eval('#message', (e) => e.textContent),
      'Tidy Closet cannot start: this browser cannot draw with WebGL 2 (OpenGL ES 3.0).');
});

browserTest('the page names itself as an app for the home screen', async () => {
  const page = await newPage(browser);
  await openLevel(page, server.url);
  const found = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const icons = await Promise.all(manifest.icons.map(async (icon) => {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      return `${image.width}x${image.height}`;
    }));
    return {
      name: manifest.name,
      display: manifest.display,
      orientation: manifest.orientation,
      sizes: manifest.icons.map((i) => i.sizes),
      icons
    };
  });
  assert.deepEqual(found, {
    name: 'Tidy Closet',
    display: 'fullscreen',
    orientation: 'portrait',
    sizes: ['192x192', '512x512'],
    icons: ['192x192', '512x512']
  });
});

browserTest('once loaded, the game starts again with no server at all', async () => {
  const own = await serve();  // stopped in the middle, so not the shared one
  const page = await newPage(browser);
  try {
    await openLevel(page, own.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 15000});
    await own.close();
    await openLevel(page);
    assert.equal((await state(page)).scene, 1, 'the tutorial again');
  } finally {
    await own.close();
  }
});
