// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Recordings made in Chromium: games played by random keys, each recording
// replayed by the native headless runner to the same end (turns, score,
// entry, last frame); and a class's games posted from the page to a
// marvolan-server this test starts on loopback, kept in its table.
//   node --test recordings.test.mjs   (MARVOLAN_GAME_DIR: the native build's game folder, default build/game)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { site_dir, chromium_path, chromium_args, check_site, console_errors, open_page, shown_screen } from './lib.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const game_dir = resolve(process.env.MARVOLAN_GAME_DIR || join(here, '../../build/game'));
const watch = console_errors();

// A seeded choice of keys, so that a failure plays again the same.
function keys_from(seed) {
  let s = seed >>> 0;
  const next = () => (s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 4294967296;
  return () => {
    const r = next();
    return r < 0.55 ? 'Enter' : r < 0.75 ? 'ArrowDown' : r < 0.95 ? 'ArrowUp' : 'KeyA';
  };
}

// The page's clock stands still but for the steps given here, so a game lasts
// as long as its keys, not as long as a busy machine takes to play it.
async function pause_clock(page) {
  await page.clock.pauseAt(await page.evaluate(() => Date.now()) + 1000);
}

// Random keys, 80 ms of the game's time apart, until one more game has ended
// and its recording is kept. After `playing` ms of it the keys stop: the game
// is left (Escape) at its next go prompt, a question's time runs out, and
// initials and the score table are taken as they stand.
async function play_a_game(page, seed, playing = 12000, most = 600000) {
  // The page keeps the last few: a new one is a new last.
  const last = () => page.evaluate(() => window.marvolan_recordings.kept.at(-1) || null);
  const before = await last();
  const key = keys_from(seed);
  for (let played = 0; ; ) {
    const now = await last();
    if (now !== before) return now;
    assert.ok(played < most, 'no game ended: ' + JSON.stringify(await page.evaluate(() => window.marvolan.told.slice(-3))));
    const screen = played > playing ? await shown_screen(page) : 0;
    const press = played <= playing ? key() : screen === 3 ? 'Escape' : screen === 5 || screen === 0 ? 'Enter' : null;
    if (press) await page.keyboard.press(press);
    const step = press && played <= playing ? 80 : 1000;
    await page.clock.runFor(step);
    played += step;
  }
}

function replay(text, work) {
  const file = join(work, 'game.rec'), outcome = join(work, 'outcome');
  writeFileSync(file, text);
  const r = spawnSync(join(game_dir, 'marvolan-headless'), ['--replay', file, '--outcome', outcome], { encoding: 'utf8' });
  return { code: r.status, err: r.stderr, outcome: readFileSync(outcome, 'utf8') };
}

test('games played in Chromium replay headless to the same end', async () => {
  check_site();
  const work = mkdtempSync(join(tmpdir(), 'marvolan-recordings-'));
  const server = await serve(site_dir);
  const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args });
  try {
    const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
    const page = watch.watch(await context.newPage());
    await page.clock.install();
    await open_page(context, server.url, page);
    await pause_clock(page);
    for (let game = 0; game < 8; ++game) {
      const text = await play_a_game(page, 1000 + game);
      assert.match(text, /^marvolan-recording 1\n/);
      const r = replay(text, work);
      assert.equal(r.code, 0, r.err);
      assert.match(r.outcome, /verdict same\n$/, r.outcome);
      assert.match(r.outcome, new RegExp(`^games ${game + 1}\n`));
    }
    assert.deepEqual(watch.errors, []);
  } finally {
    await browser.close();
    server.close();
    rmSync(work, { recursive: true, force: true });
  }
});

test("a class's games posted from the page are replayed and kept by the class server", async () => {
  check_site();
  const work = mkdtempSync(join(tmpdir(), 'marvolan-class-'));
  const site = join(work, 'site');
  const pack = resolve(here, '../../tests/replays/four_stages.txt');
  const published = spawnSync(join(game_dir, 'marvolan-pack'), ['publish', pack, site, '--page', site_dir, '--quiet'],
                              { encoding: 'utf8' });
  assert.equal(published.status, 0, published.stderr);
  const s = spawn(join(game_dir, 'marvolan-server'), ['--site', site, '--data', join(work, 'data'), '--listen',
                  '127.0.0.1:0', '--class', 'Chromium'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  await new Promise((done, failed) => {
    s.stdout.on('data', (d) => { out += d; if (/listening /.test(out)) done(); });
    s.on('exit', () => failed(new Error('the server ended: ' + out)));
  });
  const url = out.match(/listening (\S+)/)[1], code = out.match(/\?class=([A-Z0-9]+)/)[1];
  const teacher = out.match(/table is at (\S+)/)[1];
  const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args });
  try {
    for (const [n, student] of ['Ana', 'Bea', 'Chidi'].entries()) {
      const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
      const page = await context.newPage();
      page.on('dialog', (d) => d.accept(student));
      await page.clock.install();
      await open_page(context, `${url}/?class=${code}`, page);
      await pause_clock(page);
      await play_a_game(page, 2000 + n);
      await page.waitForFunction(() => window.marvolan_recordings.results.length > 0, null, { timeout: 60000 });
      const result = await page.evaluate(() => window.marvolan_recordings.results[0]);
      assert.equal(result.status, 200, JSON.stringify(result));
      assert.equal(result.body.student, student);
      await context.close();
    }
    const table = await (await fetch(`${url}/api/classes/${code}/table`)).json();
    assert.deepEqual(table.table.map((r) => r.student).sort(), ['Ana', 'Bea', 'Chidi']);
    const page_text = await (await fetch(teacher)).text();
    assert.match(page_text, /<td>Ana<\/td>/);
    assert.match(page_text, /<table id="questions">/);
  } finally {
    await browser.close();
    s.kill('SIGTERM');
    rmSync(work, { recursive: true, force: true });
  }
});
