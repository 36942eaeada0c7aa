// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A new release of the page, deployed as a real one is: files dated days
// back, served by `python3 -m http.server` (docs/packaging.md's way), which lets the
// browser cache them by their age. The page must never run one release's
// index.html with another's script, and must show the new release at the
// next load: after one reload, in a new tab and after the browser restarts.
//   node --test release.test.mjs     (MARVOLAN_WEB_DIR: the built page)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync, appendFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { site_dir, chromium_path, chromium_args, check_site, open_page, until, worker_active } from './lib.mjs';

const stamp = join(dirname(fileURLToPath(import.meta.url)), '../release.py');
const day_s = 24 * 3600;

// The built page made into release `name`: its script and its page each say
// which release they are, stamped anew, every file dated `days_old` back.
function release(dir, name, days_old) {
  rmSync(dir, { recursive: true, force: true });
  cpSync(site_dir, dir, { recursive: true });
  appendFileSync(join(dir, 'index.js'), `\nwindow.test_script_release = '${name}';\n`);
  const html = join(dir, 'index.html');
  writeFileSync(html, readFileSync(html, 'utf8').replace('<head>', `<head>\n<meta name="test-release" content="${name}">`));
  execFileSync('python3', [stamp, dir]);
  const when = Date.now() / 1000 - days_old * day_s;
  for (const f of readdirSync(dir)) utimesSync(join(dir, f), when, when);
}

// python3 -m http.server on a free port of the loopback address.
function http_server(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '-b', '127.0.0.1', '-d', dir, '0'],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  // What it served, from its log: [path without the query, status].
  const served = [];
  let log = '';
  server.stderr.on('data', (d) => {
    const lines = (log + d).split('\n');
    log = lines.pop();
    for (const line of lines) {
      const m = /"GET ([^ ?]*)\S* HTTP\/[\d.]+" (\d+)/.exec(line);
      if (m) served.push([m[1], Number(m[2])]);
    }
  });
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (d) => {
      said += d;
      const port = /port (\d+)/.exec(said);
      if (port) resolve({ url: `http://127.0.0.1:${port[1]}/`, served, close: () => server.kill() });
    });
    server.on('exit', () => reject(new Error(`python3 -m http.server ended: ${said}`)));
  });
}

// Which release the page and its script are.
const running = (page) => page.evaluate(() =>
  [document.querySelector('meta[name="test-release"]').content, window.test_script_release]);

test('a new release is picked up at the next load and never mixed with the old one', async () => {
  check_site();
  const work = mkdtempSync(join(tmpdir(), 'marvolan-release-'));
  const served = join(work, 'site'), profile = join(work, 'profile');
  release(served, 'old', 4);
  const site = await http_server(served);
  const launch = () => chromium.launchPersistentContext(profile, { executablePath: chromium_path, args: chromium_args });
  let context = await launch();
  try {
    let page = await open_page(context, site.url);
    await worker_active(page);
    page = await open_page(context, site.url, page);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the worker has the page');
    assert.deepEqual(await running(page), ['old', 'old']);

    release(served, 'new', 3);
    page = await open_page(context, site.url, page);
    assert.deepEqual(await running(page), ['new', 'new'], 'after one reload');
    const tab = await open_page(context, site.url, await context.newPage());
    assert.deepEqual(await running(tab), ['new', 'new'], 'in a new tab');
    await context.close();

    context = await launch();
    page = await open_page(context, site.url, context.pages()[0] || await context.newPage());
    assert.deepEqual(await running(page), ['new', 'new'], 'after the browser restarts');
    // Once the new release's worker has taken over.
    await until(page, 'the old release\'s cache gone', async () =>
      await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('marvolan')).join()) === 'marvolan-' +
      await page.evaluate(() => window.release));
  } finally {
    await context.close();
    site.close();
    rmSync(work, { recursive: true, force: true });
  }
});

// The goal for what a first visit downloads of the game, compressed as a server would.
const game_files = ['index.js', 'index.wasm', 'index.data', 'index.data.js'];
const budget_gzip = 100 * 1024;

test('a first visit fetches each file once, the worker\'s own included, the game within 100 KiB gzip; a second none of the game', async (t) => {
  check_site();
  const work = mkdtempSync(join(tmpdir(), 'marvolan-visit-'));
  const dir = join(work, 'site');
  release(dir, 'first', 4);
  const site = await http_server(dir);
  const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args });
  try {
    const context = await browser.newContext();
    let page = await open_page(context, site.url);
    await worker_active(page);
    const first = site.served.splice(0);
    const times = {};
    for (const [path] of first) times[path] = (times[path] || 0) + 1;
    assert.deepEqual(Object.entries(times).filter(([, n]) => n > 1), [], 'a file fetched twice');
    for (const f of game_files.concat(['sw.js'])) assert.equal(times['/' + f], 1, `${f} fetched`);
    assert.ok(first.every(([, status]) => status === 200), JSON.stringify(first));
    const size = (f, pack) => pack(readFileSync(join(dir, f))).length;
    const taken = first.map(([p]) => p === '/' ? 'index.html' : p.slice(1));
    const bytes = taken.reduce((n, f) => n + statSync(join(dir, f)).size, 0);
    const game_gzip = game_files.reduce((n, f) => n + size(f, (b) => gzipSync(b, { level: 9 })), 0);
    t.diagnostic(`a first visit: ${taken.length} files, ${bytes} bytes as served; the game ${game_gzip} bytes gzip`);

    page = await open_page(context, site.url, page);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the worker has the page');
    const again = site.served.splice(0).map(([p]) => p);
    assert.deepEqual(again.filter((p) => game_files.includes(p.slice(1))), [], 'a second visit fetches none of the game');
    assert.ok(again.includes('/'), 'the page itself comes from the network when it can');

    assert.ok(game_gzip <= budget_gzip, `the game is ${game_gzip} bytes gzip, more than ${budget_gzip}`);
    await context.close();
  } finally {
    await browser.close();
    site.close();
    rmSync(work, { recursive: true, force: true });
  }
});
