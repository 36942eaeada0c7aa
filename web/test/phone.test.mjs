// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The browser build as players use it away from a desktop, in Debian's
// Chromium: a whole game by taps on a phone-sized touch screen (its
// initials typed on the device's keyboard), the clock standing still while
// the page is hidden, two tabs each entering a high score, and the game
// played again with the network gone.
//   node --test phone.test.mjs     (MARVOLAN_WEB_DIR: the built page, MARVOLAN_SHOTS: where to save screenshots)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import {
  site_dir, shots, chromium_path, chromium_args, score_key, check_site, console_errors,
  box, until, all, open_page, seeded_page, hand_at, at_menu, score_screen, stage_screen, time_bar,
  marks, initials_screen, light_green, light_grey, white, black, tap, go_prompt, answer_hand, worker_active,
} from './lib.mjs';

// From the logo to the initials: the intro cut short, Start, the game left at
// its first go prompt with 0 points.
async function to_initials(page) {
  await page.keyboard.press('Enter');
  await until(page, 'the front menu', async () => await at_menu(page)() && await hand_at(page, 1));
  await page.keyboard.press('Enter');
  await until(page, 'the stage screen', stage_screen(page));
  await page.keyboard.press('Escape');
  await until(page, 'the initials box', initials_screen(page), 20000);
}

// The score table as the program's own file holds it.
function program_table(page) {
  return page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/marvolan/scores')));
}

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const low_table = 'AAA 0\r\n'.repeat(10);  // any game earns the top place
const watch = console_errors();

const tap_button = (page, id) => page.locator(`#${id}`).tap();
// The help screen: its heading, no menu, no score rows.
const help_screen = (page) => async () => (await box(page, 200, 25, 380, 55, light_grey)).matching > 0 &&
  !(await at_menu(page)()) && !(await score_screen(page)());

const fresh_page = async (context, url, table = low_table) =>
  seeded_page(context, url, { [score_key]: table }, watch.watch(await context.newPage()));

// Plays from the go prompt to the marks of one question by taps, choosing answer n.
async function answer_by_tap(page, n) {
  await until(page, 'the go prompt', go_prompt(page), 30000);
  await tap(page, 300, 120);  // anywhere: the go button is the only thing to choose
  await until(page, 'the time bar', time_bar(page), 60000);
  if (shots && n === 3) await page.screenshot({ path: join(shots, 'web_phone_question.png') });
  const before = await Promise.all([1, n].map((e) => answer_hand(page, e)));
  await tap(page, 275, 205 + 60 * (n - 1));
  await until(page, `the marks after answer ${n}`, async () =>
    [1, 4].includes((await marks(page)).filter((m) => m.lit > 0).length), 10000);
  if (n !== 1) {
    const after = await Promise.all([1, n].map((e) => answer_hand(page, e)));
    assert.notEqual(after[0].hash, before[0].hash, 'the hand left the first answer');
    assert.notEqual(after[1].hash, before[1].hash, `the hand went to answer ${n}`);
  }
  await until(page, 'the marks taken away', async () => (await marks(page)).every((m) => m.lit === 0), 20000);
}

test('Marvolan away from the desktop', async (t) => {
  check_site();
  const site = await serve(site_dir);
  const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args });
  t.after(async () => {
    await browser.close();
    site.close();
  });

  await t.test('a phone: a whole game by taps, with help, a hidden page and initials', async (t) => {
    const context = await browser.newContext(phone);
    const page = await fresh_page(context, site.url);

    await t.test('the game across the top, the touch controls under it', async () => {
      const [canvas, back] = await page.evaluate(() => ['canvas', 'back'].map((id) =>
        document.getElementById(id).getBoundingClientRect().toJSON()));
      assert.equal(canvas.top, 0);
      assert.equal(canvas.width, 390);
      assert.ok(Math.abs(canvas.height - 292.5) < 1);
      assert.ok(back.height >= 44 && back.top >= canvas.bottom, 'Back under the game, large enough to tap');
    });

    await t.test('taps skip the intro, open help, and Back leaves it', async () => {
      await until(page, 'the logo', all(page, 127, 47, 510, 56, light_green));
      await tap(page, 320, 240);
      await until(page, 'the front menu', at_menu(page));
      await until(page, 'the hand at Start', () => hand_at(page, 1));
      await tap(page, 250, 270);  // the Help line
      await until(page, 'the help screen', help_screen(page));
      await tap_button(page, 'back');
      await until(page, 'the menu again, the hand at Help', () => hand_at(page, 4));
    });

    await t.test('a game: three questions answered by taps, one of them the third answer', async () => {
      await tap(page, 250, 120);  // the Start line
      await until(page, 'the stage screen', stage_screen(page));
      await answer_by_tap(page, 3);
      await answer_by_tap(page, 1);
      await answer_by_tap(page, 2);
    });

    await t.test('while the page is hidden the clock stands still and the speaker is silent', async () => {
      await until(page, 'the go prompt', go_prompt(page), 30000);
      await tap(page, 300, 120);
      await until(page, 'the time bar', time_bar(page), 60000);
      const set_hidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      const state = () => page.evaluate(() => ({ clock: Module.marvolan.now(), sleeps: window.marvolan.sleeps,
                                                frames: window.marvolan.frames, audio: window.marvolan.audio }));
      const bar = () => box(page, 0, 180, 20, 410);
      await set_hidden(true);
      const hidden_at = await state(), bar_at = await bar(), wall = Date.now();
      // Real time passes (the page's own clock is what is tested); the game's stays.
      await until(page, 'two seconds of the page hidden', async () => Date.now() - wall > 2000);
      const later = await state();
      assert.ok(later.clock - hidden_at.clock < 1, `the game's clock moved ${later.clock - hidden_at.clock} ms`);
      assert.equal(later.sleeps, hidden_at.sleeps, 'the program did not wake');
      assert.equal(later.frames, hidden_at.frames, 'no frame was drawn');
      assert.notEqual(later.audio, 'running', 'the speaker sleeps');
      assert.equal((await bar()).hash, bar_at.hash, 'the time bar waits');
      await set_hidden(false);
      await until(page, 'the time bar running again', async () => (await bar()).hash !== bar_at.hash);
      await tap(page, 275, 205);
      await until(page, 'the marks', async () => [1, 4].includes((await marks(page)).filter((m) => m.lit > 0).length));
    });

    await t.test('Back ends the game; a tap opens the device keyboard for the initials; OK records them', async () => {
      await until(page, 'the go prompt', go_prompt(page), 30000);
      await tap_button(page, 'back');
      await until(page, 'the initials box', initials_screen(page), 20000);
      const stars = await box(page, 220, 300, 399, 396);
      await tap(page, 310, 350);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'the keyboard field has the focus');
      assert.ok(await page.evaluate(() => document.body.classList.contains('typing')));
      await page.keyboard.insertText('ph');  // as a device keyboard sends letters: input events, no key codes
      await page.keyboard.insertText('o');
      const cursor_at_first = async () => await all(page, 220, 407, 279, 411, white)() &&
                                          await all(page, 281, 407, 339, 411, black)();
      await until(page, 'three typed initials', async () => (await box(page, 220, 300, 399, 396)).hash !== stars.hash &&
                                                          await cursor_at_first());
      if (shots) await page.screenshot({ path: join(shots, 'web_phone_initials.png') });
      await tap_button(page, 'ok');
      await until(page, 'the score table', score_screen(page));
      if (shots) await page.screenshot({ path: join(shots, 'web_phone_scores.png') });
      assert.match(await page.evaluate((k) => localStorage.getItem(k), score_key), /^PHO \d+\r\n(AAA 0\r\n){9}$/);
      await tap(page, 320, 240);
      await until(page, 'the menu after the table', at_menu(page));
      if (shots) await page.screenshot({ path: join(shots, 'web_phone_menu.png') });
    });
    await context.close();
  });

  await t.test('two tabs of one browser each enter a high score: both are kept', async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
    const tabs = [await fresh_page(context, site.url), await fresh_page(context, site.url)];
    // Both games end at the first go prompt, and both tabs wait at the initials.
    for (const page of tabs) {
      await page.bringToFront();
      await to_initials(page);
    }
    for (const [page, initials] of [[tabs[0], 'one'], [tabs[1], 'two']]) {
      await page.bringToFront();
      await page.keyboard.type(initials);
      await page.keyboard.press('Enter');
      await until(page, 'the score table', score_screen(page));
    }
    const table = await tabs[0].evaluate((k) => localStorage.getItem(k), score_key);
    assert.match(table, /^TWO 0\r\nONE 0\r\n(AAA 0\r\n){8}$/);
    // What each tab's program reads is the stored table.
    for (const page of tabs) {
      await until(page, 'the stored table in the program', async () => await program_table(page) === table);
    }
    await context.close();
  });

  await t.test('a table another tab stored before this one heard of it keeps its entries', async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
    const page = await fresh_page(context, site.url);
    await to_initials(page);
    // Stored from this page, so no storage event says so: the program meets it only under the lock.
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [score_key, 'NEW 0\r\n' + 'AAA 0\r\n'.repeat(9)]);
    await page.keyboard.type('one');
    await page.keyboard.press('Enter');
    await until(page, 'the score table', score_screen(page));
    const table = await page.evaluate((k) => localStorage.getItem(k), score_key);
    assert.match(table, /^ONE 0\r\nNEW 0\r\n(AAA 0\r\n){8}$/);
    await until(page, 'the merged table in the program', async () => await program_table(page) === table);
    await context.close();
  });

  await t.test('once opened, the game plays with the network gone', async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
    let page = await fresh_page(context, site.url);
    await worker_active(page);
    page = await open_page(context, site.url, page);  // a page loaded after the worker took over
    await until(page, 'the page in the worker\'s hands', () => page.evaluate(() => !!navigator.serviceWorker.controller));
    await context.setOffline(true);
    page = await open_page(context, site.url + '?mouse=0', page);
    await page.keyboard.press('Enter');
    await until(page, 'the front menu', async () => await at_menu(page)() && await hand_at(page, 1));
    await page.keyboard.press('ArrowDown');
    await until(page, 'the hand at High Scores', () => hand_at(page, 2));
    await page.keyboard.press('Enter');
    await until(page, 'the score table offline', score_screen(page));
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512'), 'an icon for a home screen');
    await context.close();
  });

  await t.test('opened from a folder on disk, the page says at once how to serve it', async () => {
    const context = await browser.newContext();
    const page = watch.watch(await context.newPage());
    await page.goto(pathToFileURL(join(site_dir, 'index.html')).href);
    assert.ok(await page.locator('#unserved').isVisible());
    assert.match(await page.locator('#unserved').innerText(), /http\.server/);
    await context.close();
    assert.deepEqual(watch.errors, [], 'no errors on the console');
  });
});
