// The web build in a real browser: Debian's Chromium, headless, against the built page served on
// 127.0.0.1. Run by ./run-tests after web/build; `node --test web/tests/` runs them alone.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {asked, canvasSize, countWhatIsAsked, launch, layoutFaults, newPage, openGame, openLevel, pictureDifference, picturePath, pictureStats, pngSize, returningPlayer, serve, site, sleep, state, store, swipe, tap, target, untilClosetTaps, untilPanelAway, untilPanelIn, untilStill, untilVideoWatched, waitForHomeIcons, waitForState} from './harness.mjs';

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
  await untilClosetTaps(page);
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
  await untilVideoWatched(page);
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

browserTest('a coin balance stored beyond the largest reads as the largest, said once', async () => {
  const page = await newPage(browser);
  await store(page, server.url, {...returningPlayer, Coins: 'i:3000000000'});
  await openLevel(page, server.url);
  const s = await state(page);
  assert.equal(s.menu.coins.stored, 2147483647);
  const told = page.lines.filter((l) => l.includes('"Coins"'));
  assert.equal(told.length, 1, page.lines.join('\n'));
  assert.match(told[0], /holds 3000000000, beyond the largest balance; it reads as 2147483647/);
  assert.equal(await page.evaluate(() => localStorage.getItem('tidy-closet/Coins')),
               'i:3000000000', 'left as it was');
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
      await untilVideoWatched(page);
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
      assert.deepEqual(await toasts(page), ['Saved progress could not be read'], 'the player told');
    });

browserTest(
    'a hidden page loses focus, and coming back shows the app-open ad over the game', async () => {
      const page = await newPage(browser);
      await store(page, server.url, returningPlayer);
      await openLevel(page, server.url);
      await untilClosetTaps(page);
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

/// From the next load on, every buffer the page starts (`window.heard`) and the page's audio
/// context (`window.audioContext`), as the browser sees them.
function listenToAudio(page) {
  return page.evaluateOnNewDocument(() => {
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
}

/// Waits until what the page has started (listenToAudio) `holds`: the browser's audio may start
/// a while after it is asked to, on a busy machine seconds after.
async function untilHeard(page, holds, what) {
  try {
    await page.waitForFunction(`(${holds})(window.heard)`, {timeout: 20000});
  } catch (e) {
    throw new Error(`${what} never heard; heard: ${
        JSON.stringify(await page.evaluate(() => window.heard))}`);
  }
}

browserTest('the game sounds through Web Audio, and a hidden page is silent', async () => {
  const page = await newPage(browser);
  await listenToAudio(page);
  await openLevel(page, server.url);
  await untilClosetTaps(page);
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

// One test for each sound setting: each loads the page afresh, which a busy machine takes a good
// part of a test's minute to do.
for (const soundOn of [true, false]) {
  browserTest(
      'a refused swipe thuds through Web Audio once a press, unless the sound is off: sound ' +
          (soundOn ? 'on' : 'off'),
      async () => {
        const page = await newPage(browser);
        await listenToAudio(page);
        await store(page, server.url, {...returningPlayer, IsSoundOn: soundOn ? 'i:1' : 'i:0'});
        await openLevel(page, server.url);
        // Closet 1: the drawer box (storage 0) takes no eggs (basket 1).
        await untilClosetTaps(page);
        await tap(page, '@closet');
        await waitForState(page, (s) => s.level.isClosetOpen, 'the closet open');
        await tap(page, '@storage:0');
        await waitForState(page, (s) => s.level.detectingPlacement, 'the drawer box in view');
        await tap(page, '@basket:1');
        await waitForState(page, (s) => s.level.baskets[1].selected, 'the eggs chosen');
        const thuds = (s) => s.sounds.filter((p) => p.clip === 'sounds/refusal').length;
        const before = await page.evaluate(() => window.heard.length);
        for (let press = 1; press <= 2; ++press) {
          await swipe(page, await target(page, '@cell:0:0,0,0'),
                      await target(page, '@cell:0:2,0,1'), 30);
          await sleep(300);
        }
        const s = await state(page);
        assert.equal(thuds(s), soundOn ? 2 : 0, JSON.stringify(s.sounds));
        assert.equal(s.haptics.length, 2, 'one pulse a press, whatever the sound setting');
        // Each thud the game played is a short buffer the browser started.
        const heard = (await page.evaluate(() => window.heard)).slice(before);
        assert.equal(heard.filter((h) => h.seconds < 0.2).length, soundOn ? 2 : 0,
                     JSON.stringify(heard));
      });
}

browserTest('with nothing to sound, the audio is suspended until the next sound', async () => {
  const page = await newPage(browser);
  await listenToAudio(page);
  await store(page, server.url, {...returningPlayer, IsBgMusicOn: 'i:0'});
  await openLevel(page, server.url);
  await untilClosetTaps(page);
  const contextState = () => page.evaluate(() => window.audioContext.state);
  await sleep(1500);
  assert.equal(await contextState(), 'suspended', 'a silent page keeps its audio running');
  await tap(page, '@closet');
  await waitForState(
      page, (s) => s.sounds.some((p) => p.clip.endsWith('/doorsOpen')), 'the doors heard opening');
  await sleep(200);
  assert.equal(await contextState(), 'running');
  const heard = await page.evaluate(() => window.heard);
  assert.ok(heard.length >= 1 && heard.every((h) => !h.loop), JSON.stringify(heard));
});

browserTest(
    'where a page may sound only after a touch, the music and that touch\'s sounds wait for it',
    async () => {
      const page = await newPage(browser);
      // A phone's browser: the page's audio context is held until the player touches the page.
      // The touch's resume() lets it go; it then runs once the browser's own context does, which
      // on a busy machine may be a while after the touch, and says so as a browser does.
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
            if (this.held) {
              this.held = false;
              // Already running underneath, the browser's context has no change of its own to
              // announce; otherwise its resume below announces it.
              if (super.state === 'running') this.dispatchEvent(new Event('statechange'));
            }
            return super.resume();
          }
        };
      });
      await openLevel(page, server.url);
      await untilClosetTaps(page);
      const played = (await state(page)).sounds.map((p) => p.clip);
      assert.ok(played.includes('sounds/music'), JSON.stringify(played));
      assert.deepEqual(
          await page.evaluate(() => window.heard), [], 'nothing sounds before a touch');

      await tap(page, '@closet');
      await waitForState(
          page, (s) => s.sounds.some((p) => p.clip.endsWith('/doorsOpen')),
          'the doors heard opening');
      await untilHeard(page, (heard) => heard.some((h) => h.loop), 'the music');
      const heard = await page.evaluate(() => window.heard);
      assert.equal(heard.filter((h) => h.loop).length, 1, 'the music begins at the first touch');
      assert.ok(heard.some((h) => !h.loop), 'the doors are heard');
    });

browserTest('a lost drawing context comes back and the game is drawn again', async () => {
  const page = await newPage(browser);
  await countWhatIsAsked(page);
  await store(page, server.url, returningPlayer);  // a still scene: no hand guide moving
  await openLevel(page, server.url);
  await untilStill(page);  // the level has come in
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
  // Every object is made again in the context given back: none of the lost one's is used.
  assert.deepEqual(page.lines.filter((l) => /WebGL|context/i.test(l)), []);
});

browserTest('a still page asks for no frames until a touch, and a hidden page plays nothing',
            async () => {
              const page = await newPage(browser);
              await countWhatIsAsked(page);
              await store(page, server.url, returningPlayer);
              await openLevel(page, server.url);
              // Once the level has come in, nothing moves until the player touches the screen.
              const still = await untilStill(page);
              await sleep(3000);
              const later = await asked(page);
              assert.equal(later.frames, still.frames, 'a frame was asked for while all is still');
              // The level's ad timer still counts: its steps come from timers, once a second.
              assert.ok(later.played - still.played <= 8, JSON.stringify({still, later}));

              await tap(page, '@closet');
              await waitForState(page, (s) => s.level.isClosetOpen, 'the closet open');
              const opened = await asked(page);
              assert.ok(opened.frames - later.frames >= 10, 'the doors open frame by frame');

              await page.evaluate(() => {
                Object.defineProperty(document, 'hidden', {value: true, configurable: true});
                document.dispatchEvent(new Event('visibilitychange'));
              });
              const hidden = await asked(page);
              await sleep(2000);
              assert.deepEqual(await asked(page), hidden, 'a hidden page played or asked for more');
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
      const seen = {size: `${image.width}x${image.height}`, purpose: icon.purpose || 'any'};
      if (icon.purpose !== 'maskable') return seen;
      // A phone cuts a maskable icon to its own shape, keeping at least the middle circle of
      // 40 % of the width: outside it there may be only the background, which is the same
      // across each row.
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const middle = image.width / 2;
      seen.drawnOutsideTheCircle = 0;
      seen.drawnInside = 0;
      for (let y = 0; y < image.height; ++y) {
        for (let x = 0; x < image.width; ++x) {
          const at = 4 * (y * image.width + x);
          const row = 4 * y * image.width;
          let drawn = false;
          for (let k = 0; k < 3; ++k) drawn ||= Math.abs(pixels[at + k] - pixels[row + k]) > 8;
          if (!drawn) continue;
          if (Math.hypot(x + 0.5 - middle, y + 0.5 - middle) > 0.4 * image.width) {
            ++seen.drawnOutsideTheCircle;
          } else {
            ++seen.drawnInside;
          }
        }
      }
      seen.drawnInside = seen.drawnInside > 0.1 * image.width * image.height;
      return seen;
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
    sizes: ['192x192', '512x512', '512x512'],
    icons: [
      {size: '192x192', purpose: 'any'}, {size: '512x512', purpose: 'any'},
      {size: '512x512', purpose: 'maskable', drawnOutsideTheCircle: 0, drawnInside: true}
    ]
  });
});

browserTest('after one visit, the game starts with the network cut', async () => {
  const own = await serve();  // stopped in the middle, so not the shared one
  const page = await newPage(browser);
  try {
    await openLevel(page, own.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 15000});
    // No server and no network: every file of the page, the install's icons too, comes from
    // what the service worker kept.
    await own.close();
    await page.setOfflineMode(true);
    const failed = [];
    page.on('requestfailed', (r) => failed.push(r.url()));
    await openLevel(page);
    assert.equal((await state(page)).scene, 1, 'the tutorial again');
    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      return Promise.all(manifest.icons.map(async (i) => (await fetch(i.src)).status));
    });
    assert.deepEqual(icons, [200, 200, 200]);
    assert.deepEqual(failed, []);
  } finally {
    await page.setOfflineMode(false);
    await own.close();
  }
});

/// The toasts the game has shown so far.
async function toasts(page) {
  const s = await state(page);
  return s.toast ? s.toast.shown.map((t) => t.text) : [];
}

browserTest(
    'a share hands the system\'s sheet a picture of the screen with the text, and says so',
    async () => {
      const page = await newPage(browser);
      // A phone browser's sheet, which takes pictures: what it was handed is kept.
      await page.evaluateOnNewDocument(() => {
        navigator.canShare = (data) => data.files.every((f) => f.type === 'image/png');
        navigator.share = async (data) => {
          const bytes = new Uint8Array(await data.files[0].arrayBuffer());
          let binary = '';
          for (const b of bytes) binary += String.fromCharCode(b);
          window.sheet =
              {title: data.title, text: data.text, name: data.files[0].name, png: btoa(binary)};
        };
      });
      await store(page, server.url, returningPlayer);
      await openLevel(page, server.url);
      await waitForHomeIcons(page);
      const shown = await page.screenshot();
      await tap(page, '@button:ShareButton');
      await waitForState(page, (s) => s.toast && s.toast.shown.length > 0, 'a toast');
      assert.deepEqual(await toasts(page), ['Shared']);
      const sheet = await page.evaluate(() => window.sheet);
      assert.equal(sheet.title, 'Tidy Closet');
      assert.equal(
          sheet.text,
          'Explore and release your Inner artist as did I\n' +
              'https://play.google.com/store/apps/details?id=com.tidycloset.game\n');
      assert.equal(sheet.name, 'screenshot.png');
      const png = Buffer.from(sheet.png, 'base64');
      fs.writeFileSync(picturePath('shared.png'), png);
      assert.deepEqual(pngSize(png), await canvasSize(page));
      const stats = await pictureStats(browser, png);
      assert.ok(stats.colours >= 50 && stats.commonest < 0.8, JSON.stringify(stats));
      // The picture the player saw, the right way up.
      const differ = await pictureDifference(browser, shown, png);
      assert.ok(differ < 0.02, `${differ} of the picture differs from the screen`);
    });

browserTest(
    'without a sheet that takes pictures, the picture downloads and the text is copied',
    async () => {
      const page = await newPage(browser);
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'closet-downloads-'));
      const cdp = await browser.target().createCDPSession();
      const downloads = [];
      cdp.on(
          'Browser.downloadWillBegin',
          (e) => downloads.push({guid: e.guid, name: e.suggestedFilename}));
      const done = new Set();
      cdp.on('Browser.downloadProgress', (e) => {
        if (e.state === 'completed') done.add(e.guid);
      });
      await cdp.send('Browser.setDownloadBehavior', {
        behavior: 'allowAndName',
        downloadPath: folder,
        eventsEnabled: true,
        browserContextId: page.browserContext().id
      });
      await page.browserContext().overridePermissions(
          server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      // A desktop browser that shares text only.
      await page.evaluateOnNewDocument(() => {
        navigator.canShare = (data) => !data.files;
        navigator.share = async () => {
          window.sheetOpened = true;
        };
      });
      try {
        await store(page, server.url, returningPlayer);
        await openLevel(page, server.url);
        await waitForHomeIcons(page);
        await tap(page, '@button:ShareButton');
        await waitForState(page, (s) => s.toast && s.toast.shown.length > 0, 'a toast');
        assert.deepEqual(await toasts(page), ['Picture downloaded, text copied']);
        assert.equal(await page.evaluate(() => window.sheetOpened), undefined);
        assert.equal(
            await page.evaluate(() => navigator.clipboard.readText()),
            'Explore and release your Inner artist as did I\n' +
                'https://play.google.com/store/apps/details?id=com.tidycloset.game\n');

        // A browser with no share sheet at all.
        await page.evaluate(() => {
          delete navigator.share;
          delete navigator.canShare;
        });
        assert.equal(await page.evaluate(() => typeof navigator.share), 'undefined');
        await tap(page, '@button:ShareButton');
        await waitForState(page, (s) => s.toast.shown.length === 2, 'a second toast');
        assert.deepEqual(await toasts(page), Array(2).fill('Picture downloaded, text copied'));

        const until = Date.now() + 10000;
        while (done.size < 2 && Date.now() < until) await sleep(100);
        assert.deepEqual(downloads.map((d) => d.name), ['screenshot.png', 'screenshot.png']);
        for (const d of downloads) {
          const png = fs.readFileSync(path.join(folder, d.guid));
          assert.deepEqual(pngSize(png), await canvasSize(page));
          assert.ok((await pictureStats(browser, png)).colours >= 50);
        }
      } finally {
        await cdp.detach();
        fs.rmSync(folder, {recursive: true, force: true});
      }
    });

browserTest(
    'the page keeps the analytics events as the desktop writes them, only the latest 500',
    async () => {
      const page = await newPage(browser);
      // A page played for a long time: its storage already holds as many events as are kept.
      const old =
          Array.from({length: 500}, (_, i) => JSON.stringify({time: i, design: `old ${i}`}));
      await store(page, server.url, returningPlayer);
      await page.evaluate((lines) => {
        localStorage.setItem('tidy-closet.analytics', JSON.stringify(lines));
      }, old);
      await openLevel(page, server.url);
      // The level's first frames send its start events; the level may be there a frame before.
      await waitForState(page, (s) => s.analytics.length > 0, 'a level start\'s events');
      // Both read in one moment, so that no event comes in between.
      const {s, kept} = await page.evaluate(
          () => ({s: window.tidyCloset.state(), kept: window.tidyCloset.analytics()}));
      const sent = s.analytics.map(({frame, ...event}) => event);
      assert.equal(kept.length, 500);
      const latest = kept.slice(500 - sent.length);
      assert.deepEqual(latest.map(({time, ...event}) => event), sent, 'as the dump lists them');
      const now = Date.now() / 1000;
      assert.ok(latest.every((e) => Math.abs(e.time - now) < 120), 'stamped with the time sent');
      assert.deepEqual(
          kept.slice(0, 500 - sent.length).map((e) => e.design),
          old.slice(sent.length).map((l) => JSON.parse(l).design), 'the oldest go first');
    });

/// The game's link rule, as the page's tests see it: http or https, a host of ASCII letters,
/// digits, dots and hyphens (and a port), printable ASCII after it, at most 2,000 characters.
function passesLinkRule(url) {
  return url.length <= 2000 && /^https?:\/\/[A-Za-z0-9.-]+(:\d+)?([/?#][\x21-\x7e]*)?$/.test(url) &&
      !/[`$;|&<>\\"'{}^*]/.test(url);
}

browserTest(
    'each link button opens one new tab, apart from the game, on an allowed address', async () => {
      const page = await newPage(browser);
      await page.evaluateOnNewDocument(() => {
        window.tabs = [];
        window.open = (...args) => {
          window.tabs.push(args);
          return null;
        };
      });
      await store(page, server.url, returningPlayer);
      await openLevel(page, server.url);
      await waitForHomeIcons(page);
      const links = async () => (await state(page)).links;
      const press = async (button) => {
        const before = (await links()).length;
        await tap(page, '@button:' + button);
        const after =
            await waitForState(page, (s) => s.links.length > before, `${button} asking for a link`);
        await sleep(100);  // time for a second tab, should one come
        const tabs = await page.evaluate(() => window.tabs.splice(0));
        assert.equal(after.links.length, before + 1, button);
        const asked = after.links[before];
        assert.ok(asked.opened, `${button}: ${asked.url} was refused`);
        assert.deepEqual(tabs, [[asked.url, '_blank', 'noopener']], button);
        assert.ok(passesLinkRule(asked.url), `${button}: ${asked.url}`);
        return asked.url;
      };

      const opened = [await press('SockQuestButton')];
      await tap(page, '@button:SettingsButton');
      await waitForState(page, (s) => s.menu.panel === 'SettingsPanel', 'settings open');
      await sleep(600);  // the panel grows in
      for (const button
               of ['FacebookButton', 'YoutubeButton', 'InstagramButton', 'MoreGames',
                   'PrivacyButton', 'TermsButton']) {
        opened.push(await press(button));
      }
      // The store's pages are its web pages: the page sees no store app.
      assert.deepEqual(
          opened.filter((url) => url.includes('play.google.com')).length, 2, opened.join('\n'));
    });

browserTest(
    'the page\'s loader is the loading scene: the game\'s first frame takes over from it unseen',
    async (t) => {
      const page = await newPage(browser);
      // Once the game has drawn its first frame, the page draws no more: that frame stays on
      // screen.
      await page.evaluateOnNewDocument(() => {
        const requestFrame = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (callback) => requestFrame((time) => {
          if (!(window.tidyCloset && window.tidyCloset.firstFrameMs > 0)) callback(time);
        });
      });
      // The game's code is held back until its content has arrived: the loader then shows what
      // it shows in its last moment, the bar at the share the content filled.
      let releaseCode;
      const codeHeld = new Promise((resolve) => releaseCode = resolve);
      await page.setRequestInterception(true);
      page.on('request', async (request) => {
        if (request.url().endsWith('/index.wasm')) await codeHeld;
        request.continue();
      });
      const contentArrived = new Promise((resolve) => page.on('requestfinished', (request) => {
        if (request.url().endsWith('/index.data')) resolve();
      }));
      await page.goto(server.url);
      await contentArrived;
      await page.waitForFunction(
          () => document.getElementById('status').classList.contains('lettered') &&
              document.querySelector('#progress div').style.width === '75%');
      const loader = await page.screenshot({path: picturePath('loader.png')});
      releaseCode();
      // Polled by time: no frame comes any more to poll by.
      await page.waitForFunction(
          () => window.tidyCloset && window.tidyCloset.firstFrameMs > 0, {polling: 50});
      assert.equal(
          await page.$eval('#status', (e) => getComputedStyle(e).display), 'none',
          'the loader has stepped aside');
      const first = await page.screenshot({path: picturePath('loading-first-frame.png')});
      assert.equal((await state(page)).scene, 0, 'the loading scene');

      // The ad network's banner comes with the game's first frame, under the loading screen: the
      // screen above it is compared.
      const banner = await target(page, '@ad:banner');
      const height = page.viewport().height;
      const above = Math.floor(height - 2 * (height - banner.y));
      const clip = {x: 0, y: 0, width: page.viewport().width, height: above};
      const differ = await pictureDifference(
          browser, await cropped(page, loader, clip), await cropped(page, first, clip));
      t.diagnostic(`the loading screen: ${(100 * differ).toFixed(2)} % of its pixels changed`);
      assert.ok(differ < 0.02, `${differ} of the loading screen changed as the game took over`);
    });

/// The part `clip` (CSS pixels) of a screenshot of `page`, as a PNG.
async function cropped(page, png, clip) {
  return Buffer.from(await page.evaluate(async (base64, clip, ratio) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(clip.width * ratio, clip.height * ratio);
    canvas.getContext('2d').drawImage(image, -clip.x * ratio, -clip.y * ratio);
    const bytes = new Uint8Array(await (await canvas.convertToBlob()).arrayBuffer());
    let binary = '';
    for (const b of bytes) binary += String.fromCharCode(b);
    return btoa(binary);
  }, Buffer.from(png).toString('base64'), clip, page.viewport().deviceScaleFactor), 'base64');
}

// Phones as the browser gives them: a 412 x 915 one at 2.625 device pixels a point, a 360 x 800
// one at 3, and the 412 x 915 one with a notch of 32 points (the page's stand-in for the
// browser's env(safe-area-inset-top)). On each the home screen, every menu panel and a rewarded
// video on screen are laid out as the layout rules of web/tests/harness.mjs's layoutFaults say.
for (const shape of [
  {width: 412, height: 915, deviceScaleFactor: 2.625, notch: 0},
  {width: 360, height: 800, deviceScaleFactor: 3, notch: 0},
  {width: 412, height: 915, deviceScaleFactor: 2.625, notch: 32},
]) {
  const name = `${shape.width}x${shape.height}` + (shape.notch ? ` under a ${shape.notch} pt notch` : '');
  browserTest(`every screen lies inside the safe area above the banner at ${name}`, async () => {
    const {notch, ...viewport} = shape;
    const page = await newPage(browser, {...viewport, isMobile: true, hasTouch: true});
    await store(page, server.url, returningPlayer);
    await page.evaluateOnNewDocument((top) => {
      document.addEventListener('DOMContentLoaded', () => {
        document.getElementById('safe-area').style.setProperty('--safe-top', top + 'px');
      });
    }, notch);
    await openLevel(page, server.url);
    await waitForHomeIcons(page);
    const faults = [];
    const look = async (where) => {
      const s = await state(page);
      assert.equal(s.screen.safeArea[3], s.screen.size[1] - Math.round(notch * shape.deviceScaleFactor),
                   'the page tells the game its safe area');
      for (const fault of layoutFaults(s.screen)) faults.push(`${where}: ${fault}`);
      await page.screenshot({path: picturePath(`layout-${name.replaceAll(' ', '-')}-${where}.png`)});
    };
    await look('home');
    for (const [open, panel, close] of [
      ['SettingsButton', 'SettingsPanel', 'CloseSettingsButton'],
      ['LevelsButton', 'LevelSelectionPanel', 'CloseLevelsButton'],
      ['ShopButton', 'ShopPanel', 'CloseShopButton'],
      ['OffersButton', 'OffersPanel', 'CloseOffersButton'],
    ]) {
      await tap(page, `@button:${open}`);
      await untilPanelIn(page, panel);
      await look(panel);
      await tap(page, `@button:${close}`);
      await untilPanelAway(page, panel);
    }
    // A rewarded video on screen: its close button inside the safe area, where a finger reaches.
    await tap(page, '@button:ShopButton');
    await untilPanelIn(page, 'ShopPanel');
    await tap(page, '@button:WatchAdButton');
    await untilVideoWatched(page);
    const close = await target(page, '@ad:close');
    assert.ok(close.y > notch && close.y < shape.height && close.x > 0 && close.x < shape.width,
              `the ad's close button at ${close.x}, ${close.y} lies inside the safe area`);
    await look('rewarded-video');
    await tap(page, '@ad:close');
    assert.deepEqual(faults, []);
  });
}

// The Hint button on a 412 x 915 phone: 50 of the player's coins, counted down on the counter,
// and the hand over the storage to open; a tap where the hand points opens that storage, and the
// hand goes on to the basket to pick.
browserTest('a hint is paid from the counter and its hand points where a tap does it', async () => {
  const page = await newPage(
      browser, {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true});
  await store(page, server.url, {...returningPlayer, Coins: 'i:120'});
  await openLevel(page, server.url);
  await untilClosetTaps(page);
  await tap(page, '@closet');
  await waitForState(page, (s) => s.level.isClosetOpen && s.level.isClosetDetectable &&
                                 s.level.hud.hintShown, 'the closet open');
  await sleep(500);  // the Hint button popped in
  await tap(page, '@hud:hint');
  let s = await waitForState(page, (s) => s.level.hint.guide.shown, 'the hint\'s hand');
  assert.equal(s.menu.coins.stored, 70);
  assert.equal(s.level.hint.cost, 50);
  assert.equal(s.level.hint.guide.pointsAt, 'storage');
  const storage = s.level.hint.move.storage;
  const [x, y] = s.level.hint.guide.screen;
  const r = s.screen.storages[storage];
  assert.ok(r && x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3],
            `the hand at ${x}, ${y} lies on storage ${storage} [${r}]`);
  await page.screenshot({path: picturePath('hint-storage.png')});
  await waitForState(page, (s) => s.menu.coins.shown === 70, 'the counter counted down to 70');
  await page.screenshot({path: picturePath('hint-counted-down.png')});

  // The player's finger where the hand is.
  const at = await page.evaluate(([x, y]) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return {
      x: box.left + x * box.width / canvas.width,
      y: box.top + (canvas.height - y) * box.height / canvas.height,
    };
  }, [x, y]);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(100);
  await page.touchscreen.touchEnd();
  // The touch did the hand's step: once the storage is in view the same hint goes on to the
  // basket, paid once.
  s = await waitForState(page, (s) => s.level.detectingPlacement &&
                                     s.level.currentStorage === storage &&
                                     s.level.hint.guide.shown, 'the hand on in the hinted storage');
  assert.equal(s.level.hint.guide.pointsAt, 'basket');
  assert.equal(s.menu.coins.stored, 70, 'the hint went on without a second payment');
  const basket = s.screen.baskets[s.level.hint.move.basket];
  assert.ok(basket.inView, 'the bar brought the basket into view');
  assert.ok(Math.abs(s.level.hint.guide.screen[0] - basket.point[0]) < 2 &&
                Math.abs(s.level.hint.guide.screen[1] - basket.point[1]) < 2,
            `the hand at ${s.level.hint.guide.screen} is on the basket at ${basket.point}`);
  await page.screenshot({path: picturePath('hint-basket.png')});
  assert.deepEqual(page.lines.filter((l) => /error|WebGL:/i.test(l)), []);
});
