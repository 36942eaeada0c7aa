// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Figures of the browser build, printed, never asserted: what a visit
// downloads (each file as it is and compressed), the time from navigation to
// the first frame, and the CPU the idle page costs at the front menu before
// any sound and after sounds, beside a bare page that only wakes 18.2 times a
// second, in one run of one browser. CPU is Chromium's own: the CPU time of
// all its processes (SystemInfo.getProcessInfo), with one page open at a
// time, and the page's main thread alone (Performance TaskDuration).
//   node measure.mjs [loads] [idle seconds]     (MARVOLAN_WEB_DIR: the built page)
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync, brotliCompressSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { site_dir, chromium_path, chromium_args, until, at_menu } from './lib.mjs';

const loads = Number(process.argv[2] || 5), idle_s = Number(process.argv[3] || 15);

const files = ['index.html', 'index.js', 'index.wasm', 'index.data', 'index.data.js', 'sw.js',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const sum = { raw: 0, gzip: 0, brotli: 0 };
for (const f of files) {
  const bytes = readFileSync(join(site_dir, f));
  const gz = gzipSync(bytes, { level: 9 }).length, br = brotliCompressSync(bytes).length;
  sum.raw += bytes.length;
  sum.gzip += gz;
  sum.brotli += br;
  console.log(`${f}: ${bytes.length} bytes, ${gz} gzip, ${br} brotli`);
}
console.log(`everything: ${sum.raw} bytes, ${sum.gzip} gzip (${(sum.gzip / 1024).toFixed(1)} KiB), ` +
            `${sum.brotli} brotli (${(sum.brotli / 1024).toFixed(1)} KiB)`);

// Loaded only when a question pack is asked for.
const pack = { raw: 0, gzip: 0, brotli: 0 };
for (const f of ['packs.js', 'pack.js', 'pack.wasm'].filter((f) => existsSync(join(site_dir, f)))) {
  const bytes = readFileSync(join(site_dir, f));
  const gz = gzipSync(bytes, { level: 9 }).length, br = brotliCompressSync(bytes).length;
  pack.raw += bytes.length;
  pack.gzip += gz;
  pack.brotli += br;
  console.log(`${f} (for a pack): ${bytes.length} bytes, ${gz} gzip, ${br} brotli`);
}
console.log(`for a pack: ${pack.raw} bytes, ${pack.gzip} gzip (${(pack.gzip / 1024).toFixed(1)} KiB), ` +
            `${pack.brotli} brotli (${(pack.brotli / 1024).toFixed(1)} KiB)`);

const site = await serve(site_dir);
const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args.filter((a) => !a.startsWith('--autoplay')) });
const system = await browser.newBrowserCDPSession();
const context = await browser.newContext({ viewport: { width: 1400, height: 1100 }, serviceWorkers: process.env.MEASURE_NO_SW ? 'block' : 'allow' });

let page = await context.newPage();
const firsts = [];
for (let i = 0; i < loads; ++i) {
  await page.goto(site.url);
  await page.waitForFunction(() => window.marvolan && window.marvolan.first_frame_ms !== null);
  firsts.push(await page.evaluate(() => window.marvolan.first_frame_ms));
}
firsts.sort((a, b) => a - b);
console.log(`first frame after navigation: median ${firsts[firsts.length >> 1].toFixed(0)} ms, ` +
            `range ${firsts[0].toFixed(0)}..${firsts[firsts.length - 1].toFixed(0)} ms over ${loads} loads`);
await page.close();

// The CPU share of all of Chromium's processes, and of the page's main thread, over idle_s seconds.
const by_type = async () => {
  const t = {};
  for (const p of (await system.send('SystemInfo.getProcessInfo')).processInfo) t[p.type] = (t[p.type] || 0) + p.cpuTime;
  return t;
};
const all_cpu = async () => Object.values(await by_type()).reduce((s, c) => s + c, 0);
async function idle(what, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const s0 = await page.evaluate(() => window.marvolan ? [window.marvolan.sleeps, window.marvolan.frames] : [0, 0]);
  const t0 = await by_type(), c0 = await all_cpu(), b0 = await busy(), w0 = Date.now();
  await page.waitForTimeout(idle_s * 1000);
  const wall = (Date.now() - w0) / 1000;
  const t1 = await by_type();
  const s1 = await page.evaluate(() => window.marvolan ? [window.marvolan.sleeps, window.marvolan.frames] : [0, 0]);
  if (process.env.MEASURE_DETAIL) console.log(`sleeps ${(s1[0] - s0[0]) / wall}/s, frames ${s1[1] - s0[1]}`);
  if (process.env.MEASURE_DETAIL)
    console.log(Object.keys(t1).map((k) => `${k} ${((t1[k] - (t0[k] || 0)) / wall * 100).toFixed(2)}%`).join(', '));
  const share = { what, all: (await all_cpu() - c0) / wall, main: (await busy() - b0) / wall };
  console.log(`${what}: ${(share.all * 100).toFixed(2)}% of a core (all processes), ` +
              `main thread ${(share.main * 100).toFixed(2)}%, over ${wall.toFixed(1)} s`);
  return share;
}

const bare_html = '<!doctype html><title>bare</title><script>' +
  '(function wake() { setTimeout(wake, 1000 / 18.2); })();</script>';
async function bare(what) {
  const p = await context.newPage();
  await p.goto('data:text/html,' + encodeURIComponent(bare_html));
  await p.waitForTimeout(1000);
  const share = await idle(what, p);
  await p.close();
  return share;
}

const shares = [await bare('bare page waking 18.2 times a second')];
page = await context.newPage();
await page.goto(site.url + (process.env.MEASURE_QUERY || ''));
// No key: the intro runs to its end and the menu waits, the sound never unlocked.
await until(page, 'the front menu', at_menu(page), 60000);
// The page listens for gamepads for a while after the last input; idle is after that.
const pads_resting = () => page.waitForFunction(() => !window.marvolan.pads_listening, null, { timeout: 90000 });
await pads_resting();
await page.waitForTimeout(1000);
shares.push(await idle('the game at the menu before any sound', page));
// Keys unlock the sound: the menu's icon plays its tune at every Sound press.
for (const k of ['ArrowDown', 'ArrowDown', 'Enter', 'Enter', 'Enter', 'ArrowUp', 'ArrowUp']) {
  await page.keyboard.press(k);
  await page.waitForTimeout(700);
}
const stats = await page.evaluate(() => window.marvolan);
console.log(`sounds played: ${stats.tones} tones, audio now ${stats.audio}`);
await pads_resting();
await page.waitForTimeout(1000);
shares.push(await idle('the game at the menu after sounds', page));
console.log(`audio context: ${(await page.evaluate(() => window.marvolan)).audio}`);
await page.close();
shares.push(await bare('bare page again'));
const bare_mean = (shares[0].all + shares[3].all) / 2;
console.log(`after sounds / bare page: ${(shares[2].all / bare_mean).toFixed(2)} (all processes); ` +
            `before sounds / bare page: ${(shares[1].all / bare_mean).toFixed(2)}`);
await browser.close();
site.close();
