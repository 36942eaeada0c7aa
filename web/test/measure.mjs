// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Figures of the browser build, printed, never asserted: what a visit
// downloads (each file as it is and compressed), the time from navigation to
// the first frame, and the CPU the game costs side by side with a bare page
// in a second browser, over the same seconds: the menu as it first shows,
// at rest 35 s on, just after a key and 35 s after it, against a page that
// only wakes 18.2 times a second (and, in a third browser, the same page
// listening for gamepads all the time, as a page that hears a pad at once
// must: the browser then polls its devices), and the
// answer wait's time bar against a page that draws a bar of the same size
// on a canvas of the same size 18.2 times a second. CPU is Chromium's own:
// the CPU time of all of a browser's processes (SystemInfo.getProcessInfo
// names them; /proc counts their threads' time).
// With MARVOLAN_WEB_BEFORE, another build of the page (the one before a
// change), its game files and its first visits are measured beside this
// one's, the visits taken in turns.
//   node measure.mjs [loads] [seconds]     (MARVOLAN_WEB_DIR: the built page)
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync, brotliCompressSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { site_dir, chromium_path, chromium_args, until, at_menu, hand_at, stage_screen, time_bar } from './lib.mjs';

const loads = Number(process.argv[2] || 5), phase_s = Number(process.argv[3] || 12);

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

const before_dir = process.env.MARVOLAN_WEB_BEFORE;
const game_files = ['index.js', 'index.wasm', 'index.data', 'index.data.js'];
const game_gzip = (dir) => game_files.map((f) => gzipSync(readFileSync(join(dir, f)), { level: 9 }).length);
if (before_dir) {
  for (const [what, dir] of [['before', before_dir], ['now', site_dir]]) {
    const each = game_gzip(dir);
    console.log(`the game's four files ${what}, gzip -9: ${each.join(' / ')}; ` +
                `${each.reduce((a, b) => a + b)} in all (${game_files.join(' / ')})`);
  }
}

const site = await serve(site_dir);
const viewport = { width: 1400, height: 1100 };
const launch = async () => {
  const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args.filter((a) => !a.startsWith('--autoplay')) });
  return { browser, system: await browser.newBrowserCDPSession(), context: await browser.newContext({ viewport }) };
};
const game = await launch(), bare = await launch(), listener = await launch();
const context = game.context;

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
// A first visit each time: a new context, nothing cached, no worker; what it fetched.
const visited = [{ what: 'now', url: site.url, colds: [] }];
const before_site = before_dir && await serve(before_dir);
if (before_site) visited.unshift({ what: 'before', url: before_site.url, colds: [] });
let fetched = 0;
for (let i = 0; i < loads; ++i) {
  for (const v of visited) {
    const fresh = await game.browser.newContext({ viewport });
    const p = await fresh.newPage();
    await p.goto(v.url);
    await p.waitForFunction(() => window.marvolan && window.marvolan.first_frame_ms !== null);
    v.colds.push(await p.evaluate(() => window.marvolan.first_frame_ms));
    fetched = await p.evaluate(() => performance.getEntriesByType('resource').length + 1);
    await fresh.close();
  }
}
for (const { what, colds } of visited) {
  colds.sort((a, b) => a - b);
  console.log(`first frame of a first visit${before_site ? ' (' + what + ')' : ''}: median ${colds[colds.length >> 1].toFixed(0)} ms, ` +
              `range ${colds[0].toFixed(0)}..${colds[colds.length - 1].toFixed(0)} ms over ${loads} visits ` +
              `(${fetched} files fetched by the page), load average ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`);
}
if (before_site) before_site.close();

// CPU seconds so far of all of a browser's processes, by the scheduler's own
// count of each of their threads (finer than the 10 ms of cpuTime); and of
// them, the audio service's (the speaker's tones).
const cpu_and_sound = async (b) => {
  let ns = 0, sound = 0;
  for (const p of (await b.system.send('SystemInfo.getProcessInfo')).processInfo) {
    try {
      for (const t of readdirSync(`/proc/${p.id}/task`)) {
        const n = Number(readFileSync(`/proc/${p.id}/task/${t}/schedstat`, 'utf8').split(' ')[0]);
        ns += n;
        if (/audio/i.test(p.type)) sound += n;
      }
    } catch { /* gone meanwhile */ }
  }
  return [ns / 1e9, sound / 1e9];
};
const cpu = async (b) => (await cpu_and_sound(b))[0];
const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const drawn = (p) => p.evaluate(() => [window.marvolan.frames, window.marvolan.drawn]);
// The game's page and the bare page over the same seconds.
async function side_by_side(what, game_page, seconds, listening = false) {
  const [g0, s0] = await cpu_and_sound(game), [b0, bs0] = await cpu_and_sound(bare), l0 = listening ? await cpu(listener) : 0;
  const f0 = await drawn(game_page), w0 = Date.now();
  await game_page.waitForTimeout(seconds * 1000);
  const [g1, s1] = await cpu_and_sound(game), [b1, bs1] = await cpu_and_sound(bare), l1 = listening ? await cpu(listener) : 0;
  const f1 = await drawn(game_page), wall = (Date.now() - w0) / 1000;
  const r = { what, game: (g1 - g0) / wall, sound: (s1 - s0) / wall, bare: (b1 - b0) / wall, bare_sound: (bs1 - bs0) / wall, listening: listening ? (l1 - l0) / wall : null,
              frames: (f1[0] - f0[0]) / wall, pixels: (f1[1] - f0[1]) / Math.max(1, f1[0] - f0[0]), load: load() };
  console.log(`${what}: ${(r.game * 100).toFixed(2)}% of a core against ${(r.bare * 100).toFixed(2)}%: ` +
              `${(r.game / r.bare).toFixed(2)}x (of it the sound ${(r.sound * 100).toFixed(2)}% against ${(r.bare_sound * 100).toFixed(2)}%)` + (listening ? `; the bare page listening for pads ` +
              `${(r.listening * 100).toFixed(2)}%: ${(r.game / r.listening).toFixed(2)}x` : '') +
              `; ${r.frames.toFixed(1)} frames a second of ${r.pixels.toFixed(0)} game pixels; ` +
              `over ${wall.toFixed(1)} s, load average ${r.load}`);
  return r;
}

// The bare pages wake as the game's clock does and sound a key as its menu does: the hand's one tone
// (1047 Hz, a tick) on the page's speaker, a square wave whose audio context rests after a second's silence.
const waking = '<!doctype html><title>bare</title><script>(function wake() { setTimeout(wake, 1000 / 18.2); })();' +
  'var a = null, g = null, rest = 0; addEventListener("keydown", function () {' +
  ' if (!a) { a = new AudioContext(); var o = a.createOscillator(); o.type = "square"; o.frequency.value = 1047;' +
  ' g = a.createGain(); g.gain.value = 0; o.connect(g).connect(a.destination); o.start(); }' +
  ' clearTimeout(rest); a.resume(); g.gain.setValueAtTime(0.06, a.currentTime);' +
  ' setTimeout(function () { g.gain.setValueAtTime(0, a.currentTime); rest = setTimeout(function () { a.suspend(); }, 1000); }, 1000 / 18.2);' +
  '});</script>';
// The time bar's 21 x 230 game pixels on a canvas as large as the game's, used up from the top in 16 s.
const drawing = ([css_w, css_h, k]) => '<!doctype html><title>bar</title><style>body{margin:0;background:#000}</style>' +
  `<canvas id="c" width="${640 * k}" height="${480 * k}" style="width:${css_w}px;height:${css_h}px"></canvas><script>` +
  `var c = document.getElementById('c').getContext('2d', { alpha: false }), k = ${k}, start = performance.now();` +
  'c.fillStyle = "#f30000"; c.fillRect(0, 180 * k, 21 * k, 231 * k); var used = 0;' +
  '(function tick() { var e = Math.min(230, Math.floor((performance.now() - start) / 16000 * 230));' +
  ' if (e > used) { c.fillStyle = "#515151"; c.fillRect(0, (180 + used) * k, 21 * k, (e - used) * k); used = e; }' +
  ' if (used >= 230) { start = performance.now(); used = 0; c.fillStyle = "#f30000"; c.fillRect(0, 180 * k, 21 * k, 231 * k); }' +
  ' setTimeout(tick, 1000 / 18.2); })();</script>';
const listening_html = waking.replace('<script>', '<script>addEventListener("gamepadconnected", function () {});');
const bare_page = await bare.context.newPage(), listener_page = await listener.context.newPage();
const bare_show = (html) => bare_page.goto('data:text/html,' + encodeURIComponent(html));

page = await context.newPage();
await page.goto(site.url);
const loaded = Date.now();
await bare_show(waking);
await listener_page.goto('data:text/html,' + encodeURIComponent(listening_html));
// No key: the intro runs to its end and the menu waits, the sound never unlocked, no pad known.
await until(page, 'the front menu', at_menu(page), 60000);
await page.waitForTimeout(500);
const rows = [];
const rest_from = async (since) => page.waitForTimeout(Math.max(0, since + 35000 - Date.now()));
rows.push(await side_by_side('the menu as it first shows, against a page waking 18.2 times a second', page, phase_s, true));
await rest_from(loaded);
rows.push(await side_by_side('the menu at rest 35 s after the load, against the waking page', page, phase_s, true));
// The menu just after a key, and at rest 35 s after it (the hand moves down, then back up).
for (const key of ['ArrowDown', 'ArrowUp']) {
  // The bare pages take the same key: the browser's own work for an input is no cost of the game's.
  await Promise.all([page.keyboard.press(key), bare_page.keyboard.press(key), listener_page.keyboard.press(key)]);
  const pressed = Date.now();
  await until(page, 'the hand moved', () => hand_at(page, key === 'ArrowDown' ? 2 : 1));
  rows.push(await side_by_side('the menu just after a key, against the waking page', page, phase_s, true));
  await rest_from(pressed);
  rows.push(await side_by_side('the menu at rest 35 s after a key, against the waking page', page, phase_s, true));
}
const size = await page.evaluate(() => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  return [r.width, r.height, c.width / 640];
});
await bare_show(drawing(size));
await page.keyboard.press('Enter');
await until(page, 'the stage screen', stage_screen(page), 30000);
// Two questions' time bars, each from the go prompt; the first is answered at once after.
for (let q = 0; q < 2; ++q) {
  await page.waitForFunction(() => window.marvolan.view.screen === 3, null, { timeout: 30000 });
  await page.keyboard.press('Enter');
  await until(page, 'the time bar', time_bar(page), 60000);
  await page.waitForTimeout(300);
  rows.push(await side_by_side('the time bar, against a page drawing an 18.2 Hz bar of the same size', page,
                               Math.min(phase_s, 14)));
  await page.keyboard.press('Enter');
}
console.log('\n| phase | the game | of it the sound | the bare page (of it the sound) | ratio | the bare page listening for pads | ratio | ' +
            'frames a second (game pixels each) | load average |');
console.log('|---|---|---|---|---|---|---|---|---|');
for (const r of rows)
  console.log(`| ${r.what.replace(/, against.*/, '')} | ${(r.game * 100).toFixed(2)} % | ${(r.sound * 100).toFixed(2)} % | ` +
              `${(r.bare * 100).toFixed(2)} % (${(r.bare_sound * 100).toFixed(2)} %) | ` +
              `${(r.game / r.bare).toFixed(2)}× | ` +
              (r.listening === null ? '| | ' : `${(r.listening * 100).toFixed(2)} % | ${(r.game / r.listening).toFixed(2)}× | `) +
              `${r.frames.toFixed(1)} (${r.pixels.toFixed(0)}) | ${r.load} |`);
await game.browser.close();
await bare.browser.close();
await listener.browser.close();
site.close();
