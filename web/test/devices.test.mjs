// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The page on a phone held upright and on its side, a tablet and a small
// desktop window, in Debian's Chromium: the game in the largest 4:3 box the
// controls leave, sharp in device pixels, the controls large enough to touch
// and shown where they are needed; taps judged against the screen they were
// made on (none while the game writes, one choice a tap, no drag or second
// finger taken for a tap); no zoom from a pinch; and a gamepad that still
// answers after a long wait.
//   node --test devices.test.mjs     (MARVOLAN_WEB_DIR: the built page)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import {
  site_dir, chromium_path, chromium_args, score_key, check_site, console_errors, box, until, open_page, seeded_page,
  at_menu, hand_at, stage_screen, time_bar, marks, initials_screen, red, tap, page_point, shown_screen, go_prompt,
  shown_like_frame,
} from './lib.mjs';

const touch = { isMobile: true, hasTouch: true };
const devices = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, ...touch },
  'landscape phone': { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, ...touch },
  tablet: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, ...touch },
  desktop: { viewport: { width: 1000, height: 600 } },
};
const watch = console_errors();

const fresh_page = async (context, url) =>
  seeded_page(context, url, { [score_key]: 'AAA 0\r\n'.repeat(10) }, watch.watch(await context.newPage()));

// Where the canvas and the visible controls are, in CSS pixels, and what the canvas holds.
const layout = (page) => page.evaluate(() => {
  const rect = (e) => e.getBoundingClientRect().toJSON();
  const c = document.getElementById('canvas'), s = document.getElementById('screen');
  const controls = Array.from(document.querySelectorAll('button')).filter((b) => b.offsetParent !== null)
    .map((b) => ({ id: b.id, ...rect(b) }));
  return { canvas: rect(c), held: [c.width, c.height], room: [s.clientWidth, s.clientHeight],
           dpr: window.devicePixelRatio, controls, zoom: window.visualViewport.scale };
});
const visible = (page, id) => page.evaluate((i) => document.getElementById(i).offsetParent !== null, id);

// Fingers on the screen at once, each from one page point to another in
// `steps` moves, then all lifted: a drag, a pinch, two fingers.
async function fingers(page, paths, steps = 8) {
  const cdp = await page.context().newCDPSession(page);
  const at = (s) => paths.map(([a, b], id) => ({ x: a.x + (b.x - a.x) * s / steps, y: a.y + (b.y - a.y) * s / steps, id }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let s = 1; s <= steps; ++s) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(s) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const answer_point = (page, n) => page_point(page, 275, 205 + 60 * (n - 1));
const no_marks = async (page) => (await marks(page)).every((m) => m.lit === 0);
const red_bar = async (page) => (await box(page, 0, 180, 20, 410, red)).matching;
// The answer wait going on with no answer taken: the time bar shortened by
// 10 rows, the hand still beside the first answer, no marks.
async function no_answer_taken(page, what) {
  await until(page, 'the answer wait', async () => await time_bar(page)() && await shown_screen(page) === 4, 60000);
  const bar = await red_bar(page);
  await until(page, `the time bar running on after ${what}`, async () => {
    if (!(await no_marks(page))) assert.fail(`${what} answered the question`);
    return await red_bar(page) <= bar - 10 * 21;
  });
  assert.equal((await page.evaluate(() => window.marvolan.view)).entry, 1, `${what} moved the hand`);
}
// The game's own clock, which runs while the page is shown.
const game_ms = (page) => page.evaluate(() => Module.marvolan.now());

test('Marvolan on phones, tablets and desktops', async (t) => {
  check_site();
  const site = await serve(site_dir);
  const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args });
  t.after(async () => {
    await browser.close();
    site.close();
  });

  // [device, the game at least this wide, the multiple the canvas holds (the
  // next above the box, or the one below where the next would be shrunk by
  // more than a quarter), where the controls are]
  const layouts = [['phone', 388, 2, 'under'], ['landscape phone', 500, 3, 'beside'],
                   ['tablet', 850, 3, 'beside'], ['desktop', 800, 1, 'beside']];
  const each_layout = async (check) => {
    for (const [name, ...want] of layouts) {
      const context = await browser.newContext(devices[name]);
      const page = await fresh_page(context, site.url);
      await check(name, page, await layout(page), ...want);
      await context.close();
    }
  };

  await t.test('the game in the largest 4:3 box the controls leave, whole in device pixels, held at the multiple that shrinks least', () =>
    each_layout(async (name, page, l, least_w, k) => {
      const c = l.canvas, device = [c.left, c.top, c.width, c.height].map((v) => v * l.dpr);
      assert.ok(c.width >= least_w && c.width * 3 === c.height * 4, `${name}: the game is ${c.width} x ${c.height}`);
      assert.ok(l.room[0] - c.width < 4 || l.room[1] - c.height < 4, `${name}: the game fills its box`);
      for (const v of device) assert.ok(Math.abs(v - Math.round(v)) < 1e-3, `${name}: the box at ${device} device pixels`);
      assert.deepEqual(l.held, [640 * k, 480 * k], `${name}: the multiple held for ${device[2]} device pixels`);
    }));

  await t.test('upright phones at 3 and 2 device pixels a pixel: the menu\'s words at least as close to the frame as a plain canvas shows them', async () => {
    for (const device of [devices.phone, { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, ...touch }]) {
      const context = await browser.newContext(device);
      const page = await fresh_page(context, site.url);
      await page.keyboard.press('Enter');
      await until(page, 'the front menu', async () => await at_menu(page)() && await hand_at(page, 1));
      const png = (await page.locator('#canvas').screenshot({ scale: 'device' })).toString('base64');
      const r = await page.evaluate(shown_like_frame, [png, 150, 100, 309, 299]);
      t.diagnostic(`the menu at ${r.width} x ${r.height}: ${r.correlation.toFixed(3)} to the area-averaged frame; ` +
                   `a plain canvas ${r.ways.plain.toFixed(3)}, the nearest pixel ${r.ways.nearest.toFixed(3)}`);
      assert.equal(r.width * 3, r.height * 4, `the box shown, ${r.width} x ${r.height}`);
      assert.ok(r.correlation >= r.ways.plain - 1e-3 && r.correlation > r.ways.nearest,
                `as sharp as a plain canvas at least: ${r.correlation} against ${JSON.stringify(r.ways)}`);
      await context.close();
    }
  });

  await t.test('the controls beside or under the game, 48 x 48 at least, Type only at the initials', () =>
    each_layout(async (name, page, l, least_w, k, where) => {
      const c = l.canvas;
      assert.ok(l.controls.some((b) => b.id === 'fullscreen'), `${name}: Full screen is offered`);
      for (const b of l.controls) {
        assert.ok(b.width >= 48 && b.height >= 48, `${name}: ${b.id} is ${b.width} x ${b.height}`);
        if (where === 'beside') assert.ok(b.left >= c.right, `${name}: ${b.id} beside the game`);
        else assert.ok(b.top >= c.bottom, `${name}: ${b.id} under the game`);
      }
      assert.equal(await visible(page, 'back'), name !== 'desktop', `${name}: Back for touch only`);
      assert.equal(await visible(page, 'keys'), false, `${name}: Type only at the initials`);
    }));

  await t.test('a phone on its side: by taps to the initials, where Type shows', async () => {
    const context = await browser.newContext(devices['landscape phone']);
    const page = await fresh_page(context, site.url);
    await tap(page, 320, 240);
    await until(page, 'the front menu', async () => await at_menu(page)() && await hand_at(page, 1));
    await tap(page, 250, 120);  // Start
    await until(page, 'the go prompt', go_prompt(page), 30000);
    await page.locator('#back').tap();
    await until(page, 'the initials box', initials_screen(page), 20000);
    await until(page, 'Type shown', () => visible(page, 'keys'));
    await page.locator('#keys').tap();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'Type opens the keyboard');
    await context.close();
  });

  await t.test('a phone: a pinch on the help text does not zoom the page', async () => {
    const context = await browser.newContext(devices.phone);
    const page = await fresh_page(context, site.url);
    const help = await page.locator('#help').boundingBox();
    const x = help.x + help.width / 2, y = help.y + help.height / 2;
    await fingers(page, [[{ x: x - 10, y }, { x: x - 150, y }], [{ x: x + 10, y }, { x: x + 150, y }]], 20);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    assert.equal((await layout(page)).zoom, 1);
    await context.close();
  });

  await t.test('a phone: taps count only on the screen they were made on, once', async (t) => {
    const context = await browser.newContext(devices.phone);
    const page = await fresh_page(context, site.url);
    await tap(page, 320, 240);
    await until(page, 'the front menu', async () => await at_menu(page)() && await hand_at(page, 1));
    await tap(page, 250, 120);
    await until(page, 'the stage screen', stage_screen(page));
    // From the go prompt (or the marks before it) to the answers, the hand at the first.
    const answer_wait = async () => {
      let tapped = false;
      await until(page, 'the answer wait', async () => {
        const screen = await shown_screen(page);
        if (screen === 3 && !tapped) await tap(page, 300, 120);
        tapped = screen === 3;
        return screen === 4 && await time_bar(page)() && await no_marks(page);
      }, 60000);
    };

    await t.test('a tap made while the question is written is dropped', async () => {
      await until(page, 'the go prompt', go_prompt(page), 30000);
      await tap(page, 300, 120);
      await until(page, 'the question being written', async () => await shown_screen(page) === 1, 10000);
      await tap(page, 275, 325);
      await no_answer_taken(page, 'a tap while the question was written');
    });

    await t.test('the running time bar is drawn at most once a tick, only the box that changed', async () => {
      await answer_wait();
      const at = () => page.evaluate(() => [window.marvolan.frames, window.marvolan.drawn, Module.marvolan.now()]);
      const a = await at();
      await until(page, 'a second of the time bar', async () => (await at())[2] > a[2] + 1000);
      const b = await at(), frames = b[0] - a[0], ticks = (b[2] - a[2]) / 1000 * 18.2;
      assert.ok(frames > 0 && frames <= ticks + 1, `${frames} frames in ${ticks.toFixed(1)} ticks`);
      assert.ok((b[1] - a[1]) / frames < 640, `${(b[1] - a[1]) / frames} game pixels a frame`);
    });

    await t.test('a swipe onto an answer and two fingers on answers are no taps', async () => {
      await answer_wait();
      const from = await page_point(page, 300, 100), third = await answer_point(page, 3), second = await answer_point(page, 2);
      await fingers(page, [[from, third]]);
      await no_answer_taken(page, 'a drag onto the third answer');
      await fingers(page, [[second, second], [third, third]], 2);
      await no_answer_taken(page, 'two fingers on the answers');
    });

    await t.test('a double tap answers once: its second tap is no Return at the next prompt', async () => {
      await answer_wait();
      await tap(page, 275, 265);
      await until(page, 'the marks', async () => !(await no_marks(page)), 10000);
      await tap(page, 275, 265);  // made while the marks show
      await until(page, 'the next go prompt', go_prompt(page), 30000);
      const t0 = await game_ms(page);
      await until(page, 'two seconds at the go prompt', async () => {
        if (!(await go_prompt(page)())) assert.fail('the second tap of a double tap left the go prompt');
        return await game_ms(page) > t0 + 2000;
      });
    });
    await context.close();
  });

  // The browser's part, as the page sees it: a pad once connected is in
  // getGamepads(), and a page listening just then hears gamepadconnected.
  const connect_pad = (page) => page.evaluate(() => {
    const p = { connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.test_pad = p;
    navigator.getGamepads = () => [p];
    window.dispatchEvent(new Event('gamepadconnected'));
  });
  const listened = (page) => page.evaluate(() => {
    const m = window.marvolan;
    const now = performance.now();
    return { listening: m.pads_listening, ms: m.pads_listened_ms + (m.pads_listening ? now - m.pads_listening_since : 0), now };
  });

  await t.test('a desktop: a gamepad connected at any moment answers, and no pad costs little listening', async () => {
    // When the pad comes, in ms after the menu: at once, after 31 s without
    // input, and between two of the page's looks after a key; none at all.
    for (const { at, key, pad } of [{ at: 0, pad: true }, { at: 31000, pad: true }, { at: 65900, key: true, pad: true },
                                    { at: 31000, key: true, pad: false }]) {
      const what = pad ? `a pad connected ${at} ms after the menu${key ? ', after a key' : ''}` : 'no pad';
      const context = await browser.newContext(devices.desktop);
      const page = watch.watch(await context.newPage());
      await page.clock.install();
      await open_page(context, site.url, page);
      await page.keyboard.press('Enter');
      await until(page, 'the front menu', async () => await at_menu(page)() && await hand_at(page, 1));
      const before = await listened(page);
      if (key) {
        await page.keyboard.press('ArrowDown');
        await until(page, `the hand at entry 2 after a key (${what})`, () => hand_at(page, 2));
      }
      await page.clock.fastForward(at);
      if (!pad) {
        const after = await listened(page);
        const share = (after.ms - before.ms) / (after.now - before.now);
        assert.ok(share < 0.15, `with no pad the page listened ${(share * 100).toFixed(0)} % of the time`);
        assert.equal(await page.evaluate(() => localStorage.getItem('marvolan/gamepad')), null);
      } else {
        await connect_pad(page);
        // Found at the next look, at most 2 s on.
        for (let ms = 0; ms < 2000; ms += 100) await page.clock.fastForward(100);
        await page.evaluate((b) => { window.test_pad.buttons[b].pressed = true; }, key ? 12 : 13);  // up or down
        await until(page, `the hand moved by the pad (${what})`, () => hand_at(page, key ? 1 : 2));
        assert.equal((await listened(page)).listening, true, `the page listens once a pad is found (${what})`);
        assert.equal(await page.evaluate(() => localStorage.getItem('marvolan/gamepad')), '1');
      }
      await context.close();
    }
    assert.deepEqual(watch.errors, [], 'no errors on the console');
  });
});
