// Plays the browser build in Debian's Chromium: the logo, the menu with keys
// and mouse, one question of a game, the initials of a high score, and the
// score table again after a reload and after a restart of the browser.
//   node --test browser.test.mjs     (MARVOLAN_WEB_DIR: the built page, MARVOLAN_SHOTS: where to save screenshots)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site_dir = resolve(process.env.MARVOLAN_WEB_DIR || join(here, '../../build-web/web'));
const shots = process.env.MARVOLAN_SHOTS ? resolve(process.env.MARVOLAN_SHOTS) : null;
const chromium_path = process.env.CHROMIUM || '/usr/bin/chromium';
const viewport = { width: 1400, height: 1100 };
const key = 'marvolan/scores';

// The palette, 6-bit components made 8-bit the program's way.
const expand = (c) => Math.floor((c * 255 + 31) / 63);
const rgb = (r, g, b) => [expand(r), expand(g), expand(b)];
const black = rgb(0, 0, 0), dark_grey = rgb(20, 20, 20), light_green = rgb(20, 50, 5);
const blue_grey = rgb(15, 15, 30), red = rgb(60, 0, 0), white = rgb(63, 63, 63);

// Runs in the page: what the canvas shows in a box, corners inclusive.
function inspect([x0, y0, x1, y1, want]) {
  const d = window.marvolan.frame.getContext('2d', { willReadFrequently: true })
    .getImageData(x0, y0, x1 - x0 + 1, y1 - y0 + 1).data;
  let matching = 0, lit = 0, hash = 0;
  for (let i = 0; i < d.length; i += 4) {
    if (want && d[i] === want[0] && d[i + 1] === want[1] && d[i + 2] === want[2]) ++matching;
    if (d[i] || d[i + 1] || d[i + 2]) ++lit;
    hash = (Math.imul(hash, 31) + (d[i] << 16 | d[i + 1] << 8 | d[i + 2])) | 0;
  }
  return { pixels: d.length / 4, matching, lit, hash };
}
const box = (page, x0, y0, x1, y1, want) => page.evaluate(inspect, [x0, y0, x1, y1, want]);

async function until(page, what, check, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await check()) return;
    if (Date.now() > end) {
      if (shots) await save_frame(page, `failed-${what.replace(/\W+/g, '_')}.png`);
      assert.fail(`timed out waiting for ${what}`);
    }
    await page.waitForTimeout(50);
  }
}
const all = (page, x0, y0, x1, y1, want) => async () => {
  const r = await box(page, x0, y0, x1, y1, want);
  return r.matching === r.pixels;
};
const some_lit = (page, x0, y0, x1, y1) => async () => (await box(page, x0, y0, x1, y1)).lit > 0;
const none_lit = (page, x0, y0, x1, y1) => async () => (await box(page, x0, y0, x1, y1)).lit === 0;

async function save_frame(page, name) {
  const url = await page.evaluate(() => window.marvolan.frame.toDataURL('image/png'));
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, name), Buffer.from(url.split(',')[1], 'base64'));
}

async function open_page(context, url) {
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.marvolan && window.marvolan.first_frame_ms !== null, null, { timeout: 30000 });
  return page;
}

// The menu: the hand beside entry n (1..4) at (310, 105 + 50 (n - 1)).
const hand_box = (n) => [310, 105 + 50 * (n - 1), 359, 154 + 50 * (n - 1)];
async function hand_at(page, n) {
  for (let e = 1; e <= 4; ++e) {
    const lit = (await box(page, ...hand_box(e))).lit > 0;
    if (lit !== (e === n)) return false;
  }
  return true;
}
async function skip_to_menu(page) {
  await page.keyboard.press('Enter');
  await until(page, 'the front menu', async () => (await box(page, 127, 47, 510, 56, light_green)).matching === 0 &&
                                                   await hand_at(page, 1));
}

// A row of the score screen: the initials box at (230, 50 + 30 r), 50 x 25.
const row_box = (r) => [230, 50 + 30 * r, 279, 74 + 30 * r];
async function open_scores(page) {
  await page.keyboard.press('ArrowDown');
  await until(page, 'the hand at High Scores', () => hand_at(page, 2));
  await page.keyboard.press('Enter');
  await until(page, 'the score table', all(page, 230, 80, 231, 81, blue_grey));
  return box(page, ...row_box(1));
}

test('Marvolan in Chromium', async (t) => {
  assert.ok(existsSync(join(site_dir, 'index.html')), `no built page in ${site_dir} (set MARVOLAN_WEB_DIR)`);
  const site = await serve(site_dir);
  const profile = mkdtempSync(join(tmpdir(), 'marvolan-chromium-'));
  const launch = () => chromium.launchPersistentContext(profile, {
    executablePath: chromium_path, viewport,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required'],
  });
  let context = await launch();
  t.after(() => {
    site.close();
    rmSync(profile, { recursive: true, force: true });
  });
  try {
    let page = await open_page(context, site.url);
    let new_entry = null;

    await t.test('the logo appears: the light green box, its black frame, the grey screen', async () => {
      await until(page, 'the logo box', all(page, 127, 47, 510, 56, light_green));
      assert.ok(await all(page, 127, 228, 510, 238, light_green)());
      assert.ok(await all(page, 127, 47, 150, 238, light_green)());
      assert.ok(await all(page, 124, 44, 513, 46, black)());
      assert.ok(await all(page, 511, 44, 513, 241, black)());
      assert.ok(await all(page, 0, 0, 639, 40, dark_grey)());
      assert.ok(await all(page, 0, 0, 123, 479, dark_grey)());
      const t0 = await page.evaluate(() => window.marvolan.first_frame_ms);
      console.log(`first frame ${t0.toFixed(0)} ms after navigation`);
      if (shots) await save_frame(page, 'web_logo.png');
    });

    await t.test('the canvas is scaled by whole numbers and follows the window', async () => {
      const size = () => page.evaluate(() => [document.getElementById('canvas').clientWidth,
                                               document.getElementById('canvas').clientHeight]);
      assert.deepEqual(await size(), [1280, 960]);
      await page.setViewportSize({ width: 1000, height: 800 });
      await until(page, 'the canvas at 1:1', async () => (await size())[0] === 640);
      assert.deepEqual(await size(), [640, 480]);
      await page.setViewportSize(viewport);
      await until(page, 'the canvas at 2:1', async () => (await size())[0] === 1280);
      const fullscreen = () => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
      await page.keyboard.press('F11');
      await until(page, 'fullscreen after F11', async () => await fullscreen() === 'screen');
      assert.equal((await size())[0] % 640, 0);
      await page.keyboard.press('Alt+Enter');
      await until(page, 'a window again after Alt+Enter', async () => await fullscreen() === null);
      await page.click('#fullscreen');
      await until(page, 'fullscreen from the button', async () => await fullscreen() === 'screen');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas', 'the keys still go to the game');
      await page.keyboard.press('Alt+Enter');
      await until(page, 'a window again', async () => await fullscreen() === null);
    });

    await t.test('a stored table goes into the program\'s directory byte for byte', async () => {
      const damaged = '\u0000\u00ffXY 12\r\nnot a record\n\u0001';
      await page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, damaged]);
      page = await open_page(context, site.url);
      const bytes = await page.evaluate(() => Array.from(Module.FS.readFile('/marvolan/scores')));
      assert.deepEqual(bytes, Array.from(damaged, (c) => c.charCodeAt(0)));
    });

    // Ten equal low scores: any game earns the top place.
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, 'AAA 0\r\n'.repeat(10)]);
    page = await open_page(context, site.url);

    await t.test('keys skip the intro; keys and the mouse move the hand; sound starts', async () => {
      await skip_to_menu(page);
      const audio = () => page.evaluate(() => window.marvolan);
      await until(page, 'the sound running', async () => (await audio()).audio === 'running');
      assert.ok((await audio()).tones > 0, 'the sound icon played its tune');
      await until(page, 'silence after the tune', async () => (await audio()).hz === 0);
      await page.evaluate(() => window.addEventListener('keydown', (e) => { window.last_key_taken = e.defaultPrevented; }));
      await page.keyboard.press('ArrowDown');
      await until(page, 'the hand at entry 2', () => hand_at(page, 2));
      assert.equal(await page.evaluate(() => window.last_key_taken), true, 'the page does not scroll');
      // Onto the canvas sideways (the menu ignores Left and Right), then 20 pixels up.
      const r = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
      const cx = r.x + r.width / 2, cy = r.y + r.height / 2;
      await page.mouse.move(1, cy);
      await page.mouse.move(cx, cy);
      await page.waitForTimeout(300);
      assert.ok(await hand_at(page, 2));
      // At 2:1, 4 pixels up are 4 mickeys, below the game's threshold; 6 more are 6 mickeys.
      await page.mouse.move(cx, cy - 4);
      await page.waitForTimeout(300);
      assert.ok(await hand_at(page, 2), '4 mickeys do not move the hand');
      await page.mouse.move(cx, cy - 10);
      await until(page, 'the hand back at entry 1 after the mouse moved up', () => hand_at(page, 1));
    });

    await t.test('a game: the question, an answer, Escape, initials', async () => {
      await page.keyboard.press('Enter');
      await until(page, 'the stage screen', all(page, 590, 150, 609, 169, blue_grey));
      assert.ok(await all(page, 490, 220, 509, 229, dark_grey)(), 'the first answer window');
      await page.keyboard.press('Enter');  // at the go button
      await until(page, 'the time bar', all(page, 0, 400, 20, 410, red), 60000);
      if (shots) await save_frame(page, 'web_question.png');
      const marks = () => Promise.all([0, 1, 2, 3].map((w) => box(page, 512, 180 + 60 * w, 559, 229 + 60 * w)));
      assert.ok((await marks()).every((m) => m.lit === 0), 'no marks before the answer');
      await page.keyboard.press('Enter');
      await until(page, 'the marks', async () => [1, 4].includes((await marks()).filter((m) => m.lit > 0).length));
      await until(page, 'the time bar cleared', none_lit(page, 0, 180, 20, 410));
      await page.keyboard.press('Escape');  // read at the next go prompt
      await until(page, 'the initials box', all(page, 220, 300, 399, 301, blue_grey), 20000);
      const cursor_at_first = async () => await all(page, 220, 407, 279, 411, white)() &&
                                          await all(page, 281, 407, 339, 411, black)();
      await until(page, 'the cursor under the first initial', cursor_at_first);
      const stars = await box(page, 220, 300, 399, 396);
      await page.keyboard.type('web');
      await until(page, 'the typed initials', async () => (await box(page, 220, 300, 399, 396)).hash !== stars.hash &&
                                                        await cursor_at_first());
      await page.keyboard.press('Enter');
      await until(page, 'the score table', all(page, 230, 80, 231, 81, blue_grey));
      if (shots) await save_frame(page, 'web_scores.png');
      for (let r = 1; r <= 10; ++r) assert.ok(await all(page, 230, 50 + 30 * r, 231, 51 + 30 * r, blue_grey)(), `row ${r}`);
      assert.ok(await none_lit(page, 230, 380, 279, 404)(), 'no eleventh row');
      const rows = await Promise.all([1, 2, 3].map((r) => box(page, ...row_box(r))));
      assert.notEqual(rows[0].hash, rows[1].hash, 'the new initials stand above the old ones');
      assert.equal(rows[1].hash, rows[2].hash);
      new_entry = rows[0].hash;
      const stored = await page.evaluate((k) => localStorage.getItem(k), key);
      assert.match(stored, /^WEB (0|10)\r\n(AAA 0\r\n){9}$/);
      await page.keyboard.press('Enter');
      await until(page, 'the front menu again', () => hand_at(page, 1));
    });

    await t.test('the new entry is there after a reload (played without a mouse)', async () => {
      assert.ok(new_entry !== null);
      page = await open_page(context, site.url + '?mouse=0');
      await skip_to_menu(page);
      assert.equal((await open_scores(page)).hash, new_entry);
    });

    await t.test('the new entry is there after the browser restarts', async () => {
      await context.close();
      context = await launch();
      page = await open_page(context, site.url);
      await skip_to_menu(page);
      await page.keyboard.press('ArrowDown');
      await until(page, 'the hand at High Scores', () => hand_at(page, 2));
      // The mouse this time: onto the canvas sideways, the left button chooses, the right one leaves.
      const r = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
      const cx = r.x + r.width / 2, cy = r.y + r.height / 2;
      await page.evaluate(() => window.addEventListener('contextmenu', (e) => { window.menu_taken = e.defaultPrevented; }));
      await page.mouse.move(1, cy);
      await page.mouse.move(cx, cy);
      await page.waitForTimeout(300);
      await page.mouse.down();
      await page.mouse.up();
      await until(page, 'the score table', all(page, 230, 80, 231, 81, blue_grey));
      assert.equal((await box(page, ...row_box(1))).hash, new_entry);
      await page.mouse.click(cx, cy, { button: 'right' });
      await until(page, 'the front menu again, the hand at High Scores', () => hand_at(page, 2));
      assert.equal(await page.evaluate(() => window.menu_taken), true, 'no context menu over the game');
    });

    await t.test('idle at the menu the page does not spin', async () => {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const b0 = await busy(), w0 = Date.now();
      await page.waitForTimeout(3000);
      const share = (await busy() - b0) / ((Date.now() - w0) / 1000);
      console.log(`idle at the menu: ${(share * 100).toFixed(2)}% of a core`);
      assert.ok(share < 0.25, `the page was busy ${(share * 100).toFixed(1)}% of the time`);
    });

    await t.test('Escape at the menu ends the program', async () => {
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => window.marvolan.exit_code !== null, null, { timeout: 10000 });
      assert.equal(await page.evaluate(() => window.marvolan.exit_code), 0);
      assert.ok(await page.evaluate(() => document.body.classList.contains('ended')));
    });
  } finally {
    await context.close();
  }
});
