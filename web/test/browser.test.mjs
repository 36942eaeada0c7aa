// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Plays the browser build in Debian's Chromium on a desktop: the logo, the
// canvas filling any window, the menu with keys and mouse, one question of a
// game, the initials of a high score, and the score table again after a
// reload and after a restart of the browser.
//   node --test browser.test.mjs     (MARVOLAN_WEB_DIR: the built page, MARVOLAN_SHOTS: where to save screenshots)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import {
  site_dir, shots, chromium_path, takes_pickers, chromium_args, score_key as key, check_site, console_errors,
  black, dark_grey, light_green, blue_grey, red, white, box, until, all, none_lit, save_frame, open_page,
  hand_at, row_box, score_screen, stage_screen, time_bar, marks, initials_screen, shown_like_frame,
} from './lib.mjs';

const viewport = { width: 1400, height: 1100 };
const watch = console_errors();
// The program's directory as the build made it.
const game_dir = resolve(process.env.MARVOLAN_GAME_DIR || join(site_dir, '../game'));

async function skip_to_menu(page) {
  await page.keyboard.press('Enter');
  await until(page, 'the front menu', async () => (await box(page, 127, 47, 510, 56, light_green)).matching === 0 &&
                                                   await hand_at(page, 1));
}

async function open_scores(page) {
  await page.keyboard.press('ArrowDown');
  await until(page, 'the hand at High Scores', () => hand_at(page, 2));
  await page.keyboard.press('Enter');
  await until(page, 'the score table', score_screen(page));
  return box(page, ...row_box(1));
}

// The canvas's place on the page and the size of what it holds.
const canvas_layout = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect(), s = document.getElementById('screen');
  return { w: r.width, h: r.height, top: r.top, room_w: s.clientWidth, room_h: s.clientHeight,
           held: [c.width, c.height], cursor: getComputedStyle(c).cursor };
});

test('Marvolan in Chromium', async (t) => {
  check_site();
  const site = await serve(site_dir);
  const profile = mkdtempSync(join(tmpdir(), 'marvolan-chromium-'));
  const launch = () => chromium.launchPersistentContext(profile, {
    executablePath: chromium_path, viewport, args: chromium_args,
  });
  let context = await launch();
  t.after(() => {
    site.close();
    rmSync(profile, { recursive: true, force: true });
  });
  try {
    let page = await open_page(context, site.url, watch.watch(takes_pickers(context.pages()[0] || await context.newPage())));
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

    await t.test('the canvas fills any window at 4:3, holding the frame at a whole multiple', async () => {
      // [window width, height, the multiple the canvas holds]
      for (const [w, h, k] of [[1400, 1100, 2], [1920, 969, 2], [1000, 800, 2], [2600, 2000, 5], [500, 700, 1]]) {
        await page.setViewportSize({ width: w, height: h });
        const fits = async () => {
          const l = await canvas_layout(page);
          // 4:3 to within the pixel the width is rounded to.
          return l.w * 3 === l.h * 4 && l.w <= l.room_w + 0.5 && l.h <= l.room_h + 0.5 &&
                 (l.room_w - l.w < 4 || l.room_h - l.h < 4) && l.held[0] === 640 * k && l.held[1] === 480 * k;
        };
        await until(page, `the canvas filling the largest 4:3 box of ${w} x ${h}, held at ${k}:1`, fits);
        const l = await canvas_layout(page);
        if (w === 1920) assert.ok(l.w * l.h > 0.5 * w * h, 'most of a wide window');
        if (w === 500) assert.ok(l.top < 1 && l.w === 500, 'upright: the game across the top');
        assert.equal(l.cursor, 'none', 'the game draws its own hand');
      }
      await page.setViewportSize(viewport);
      const fullscreen = () => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
      await page.keyboard.press('F11');
      await until(page, 'fullscreen after F11', async () => await fullscreen() === 'screen');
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

    await t.test('the question file in the program\'s directory is the game\'s, byte for byte', async () => {
      // The page carries it with its lines descrambled; the program scrambles it back.
      const qse = await page.evaluate(() => Array.from(Module.FS.readFile('/marvolan/qse')));
      assert.deepEqual(Buffer.from(qse), readFileSync(join(game_dir, 'qse')));
      assert.equal(await page.evaluate(() => Module.FS.analyzePath('/marvolan/qse.txt').exists), false);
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
      await page.click('#help');  // the page's text takes no keys from the game
      await page.keyboard.press('ArrowDown');
      await until(page, 'the hand at entry 2', () => hand_at(page, 2));
      assert.equal(await page.evaluate(() => window.last_key_taken), true, 'the page does not scroll');
      // A window where the canvas is 2:1 with room beside it: onto the canvas
      // sideways (the menu ignores Left and Right), then up.
      const room = await canvas_layout(page);
      await page.setViewportSize({ width: viewport.width, height: viewport.height - room.room_h + 960 });
      await until(page, 'the canvas at 2:1', async () => (await canvas_layout(page)).w === 1280);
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
      await page.setViewportSize(viewport);
    });

    await t.test('a gamepad: the pad and the stick move the hand', async () => {
      // A pad in the standard mapping, as the Gamepad API reports it, held as the test says.
      await page.evaluate(() => {
        const pad = { connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                      buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
        window.test_pad = pad;
        navigator.getGamepads = () => [pad];
        window.dispatchEvent(new Event('gamepadconnected'));
      });
      const hold = (what) => page.evaluate((w) => {
        window.test_pad.buttons.forEach((b, i) => { b.pressed = (w.buttons || []).includes(i); });
        window.test_pad.axes = w.axes || [0, 0, 0, 0];
      }, what);
      await hold({ buttons: [13] });  // the pad's down
      await until(page, 'the hand at entry 2 after the pad', () => hand_at(page, 2));
      await hold({});
      await hold({ axes: [0, -1, 0, 0] });  // the stick up
      await until(page, 'the hand at entry 1 after the stick', () => hand_at(page, 1));
      await hold({});
      await page.evaluate(() => { window.test_pad.connected = false; });
    });

    await t.test('a game: the question, an answer, Escape, initials', async () => {
      await page.keyboard.press('Enter');
      await until(page, 'the stage screen', stage_screen(page));
      assert.ok(await all(page, 490, 220, 509, 229, dark_grey)(), 'the first answer window');
      await page.keyboard.press('Enter');  // at the go button
      await until(page, 'the time bar', time_bar(page), 60000);
      if (shots) await save_frame(page, 'web_question.png');
      // Shown at 480 x 360 the question stays readable: smoothed, no stroke lost.
      await page.setViewportSize({ width: 480, height: 800 });
      await until(page, 'the canvas at 480 x 360', async () => (await canvas_layout(page)).w === 480);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const png = (await page.locator('#canvas').screenshot()).toString('base64');
      const small = await page.evaluate(shown_like_frame, [png, 0, 70, 609, 169]);
      console.log(`the question at ${small.width} x ${small.height}: correlation ${small.correlation.toFixed(3)}`);
      assert.deepEqual([small.width, small.height], [480, 360]);
      assert.ok(small.correlation > 0.9, `the question's text as shown at 480 x 360 (${small.correlation})`);
      await page.setViewportSize(viewport);
      assert.ok((await marks(page)).every((m) => m.lit === 0), 'no marks before the answer');
      await page.keyboard.press('Enter');
      await until(page, 'the marks', async () => [1, 4].includes((await marks(page)).filter((m) => m.lit > 0).length));
      await until(page, 'the time bar cleared', none_lit(page, 0, 180, 20, 410));
      await page.keyboard.press('Escape');  // read at the next go prompt
      await until(page, 'the initials box', initials_screen(page), 20000);
      const cursor_at_first = async () => await all(page, 220, 407, 279, 411, white)() &&
                                          await all(page, 281, 407, 339, 411, black)();
      await until(page, 'the cursor under the first initial', cursor_at_first);
      const stars = await box(page, 220, 300, 399, 396);
      await page.keyboard.type('web');
      await until(page, 'the typed initials', async () => (await box(page, 220, 300, 399, 396)).hash !== stars.hash &&
                                                        await cursor_at_first());
      await page.keyboard.press('Enter');
      await until(page, 'the score table', score_screen(page));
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
      page = await open_page(context, site.url, watch.watch(takes_pickers(context.pages()[0] || await context.newPage())));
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
      await until(page, 'the score table', score_screen(page));
      assert.equal((await box(page, ...row_box(1))).hash, new_entry);
      await page.mouse.click(cx, cy, { button: 'right' });
      await until(page, 'the front menu again, the hand at High Scores', () => hand_at(page, 2));
      assert.equal(await page.evaluate(() => window.menu_taken), true, 'no context menu over the game');
    });

    await t.test('Tab reaches every control and Shift+Tab comes back; the game has the keys only while it has the focus', async () => {
      const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
      const controls = await page.evaluate(() => Array.from(document.querySelectorAll('button, a[href], input'))
        .filter((e) => e.offsetParent !== null && e.tabIndex >= 0).map((e) => e.id || e.tagName));
      assert.deepEqual(controls, ['fullscreen', 'A', 'open-pack']);
      assert.equal(await focused(), 'canvas');
      const order = [];
      for (const c of controls) {
        await page.keyboard.press('Tab');
        order.push(await focused());
      }
      assert.deepEqual(order, controls);
      await page.keyboard.press('ArrowUp');  // Open's, not the game's
      for (const c of controls) await page.keyboard.press('Shift+Tab');
      assert.equal(await focused(), 'canvas');
      await page.keyboard.press('ArrowDown');
      await until(page, 'the hand at the third entry, the arrow on Open not taken', () => hand_at(page, 3));
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+Shift+O')]);
      assert.ok(chooser, 'Ctrl+Shift+O opens a file as Ctrl+O does');
      assert.match(await page.locator('#help').innerText(), /Ctrl\+O/);
      await page.keyboard.press('ArrowUp');
      await until(page, 'the hand back at High Scores', () => hand_at(page, 2));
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
      assert.deepEqual(watch.errors, [], 'no errors on the console');
    });
  } finally {
    await context.close();
  }
});
