// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What the browser tests share: the built page and its server, Chromium's
// options, and readers of the game's frame at places the layout fixes.
import assert from 'node:assert/strict';
import { existsSync, writeFileSync, mkdirSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const site_dir = resolve(process.env.MARVOLAN_WEB_DIR || join(here, '../../build-web/web'));
export const shots = process.env.MARVOLAN_SHOTS ? resolve(process.env.MARVOLAN_SHOTS) : null;
export const chromium_path = process.env.CHROMIUM || '/usr/bin/chromium';
export const chromium_args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                              '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
export const score_key = 'marvolan/scores';
export function check_site() {
  assert.ok(existsSync(join(site_dir, 'index.html')), `no built page in ${site_dir} (set MARVOLAN_WEB_DIR)`);
}

// The palette, 6-bit components made 8-bit the program's way.
const expand = (c) => Math.floor((c * 255 + 31) / 63);
const rgb = (r, g, b) => [expand(r), expand(g), expand(b)];
export const black = rgb(0, 0, 0), dark_grey = rgb(20, 20, 20), light_green = rgb(20, 50, 5);
export const blue_grey = rgb(15, 15, 30), red = rgb(60, 0, 0), white = rgb(63, 63, 63);
export const mid_green = rgb(0, 30, 0), light_grey = rgb(35, 35, 35);

// Runs in the page: what the game's frame shows in a box, corners inclusive.
// (A page of before the sharp scaling had the frame on the canvas itself.)
function inspect([x0, y0, x1, y1, want]) {
  const d = (window.marvolan.frame || document.getElementById('canvas')).getContext('2d', { willReadFrequently: true })
    .getImageData(x0, y0, x1 - x0 + 1, y1 - y0 + 1).data;
  let matching = 0, lit = 0, hash = 0;
  for (let i = 0; i < d.length; i += 4) {
    if (want && d[i] === want[0] && d[i + 1] === want[1] && d[i + 2] === want[2]) ++matching;
    if (d[i] || d[i + 1] || d[i + 2]) ++lit;
    hash = (Math.imul(hash, 31) + (d[i] << 16 | d[i + 1] << 8 | d[i + 2])) | 0;
  }
  return { pixels: d.length / 4, matching, lit, hash };
}
export const box = (page, x0, y0, x1, y1, want) => page.evaluate(inspect, [x0, y0, x1, y1, want]);

export async function until(page, what, check, timeout = 15000) {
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
export const all = (page, x0, y0, x1, y1, want) => async () => {
  const r = await box(page, x0, y0, x1, y1, want);
  return r.matching === r.pixels;
};
export const some_lit = (page, x0, y0, x1, y1) => async () => (await box(page, x0, y0, x1, y1)).lit > 0;
export const none_lit = (page, x0, y0, x1, y1) => async () => (await box(page, x0, y0, x1, y1)).lit === 0;

export async function save_frame(page, name) {
  const url = await page.evaluate(() => window.marvolan.frame.toDataURL('image/png'));
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, name), Buffer.from(url.split(',')[1], 'base64'));
}

// Every console error and uncaught exception of the pages it is given.
export function console_errors() {
  const errors = [];
  return {
    errors,
    watch(page) {
      page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
      page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
      return page;
    },
  };
}

// A page whose file pickers the test takes, from before it loads. Playwright
// starts taking them when a test first waits for one, without waiting for the
// page to be told; a key or click sent at once can reach a busy page first,
// and its picker then opens unseen.
export function takes_pickers(page) {
  page.on('filechooser', () => {});
  return page;
}

export async function open_page(context, url, page = null) {
  page = page || context.pages()[0] || await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.marvolan && window.marvolan.first_frame_ms !== null, null, { timeout: 30000 });
  return page;
}

// A page whose local storage holds `items` before the game first loads in
// it (once: not again at a reload), set by the page's first script.
export async function seeded_page(context, url, items, page = null) {
  page = page || await context.newPage();
  await page.addInitScript((all) => {
    if (sessionStorage.getItem('test-seeded')) return;
    sessionStorage.setItem('test-seeded', '1');
    for (const [k, v] of all) localStorage.setItem(k, v);
  }, Object.entries(items));
  return open_page(context, url, page);
}

// What Chromium's accessibility tree gives a screen reader in the page's
// polite live region: its text.
export async function live_text(page) {
  const parts = await live_parts(page);
  return parts && parts.map((p) => p.text).join('');
}

// The live region's texts as the accessibility tree has them, each with the
// language it is read in (the lang of the element it is in, which the tree's
// nodes do not carry), and the text of the page's timer, or null.
export async function live_parts(page) {
  return (await told_tree(page)).live;
}
export async function timer_text(page) {
  return (await told_tree(page)).timer;
}
async function told_tree(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const by_id = new Map(nodes.map((n) => [n.nodeId, n]));
    const texts = (n, out = []) => {
      if (n.role && n.role.value === 'StaticText') out.push(n);
      for (const c of n.childIds || []) if (by_id.has(c)) texts(by_id.get(c), out);
      return out;
    };
    const live = (n) => (n.properties || []).some((p) => p.name === 'live' && p.value.value === 'polite');
    const region = nodes.find((n) => live(n) && !(by_id.get(n.parentId) && live(by_id.get(n.parentId))));
    const timer = nodes.find((n) => !n.ignored && n.role && n.role.value === 'timer');
    const lang = async (n) => {
      const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: n.backendDOMNodeId });
      const { result } = await cdp.send('Runtime.callFunctionOn', {
        objectId: object.objectId, returnByValue: true,
        functionDeclaration: 'function () { const e = this.parentElement.closest("[lang]"); return e ? e.lang : null; }' });
      return result.value;
    };
    const parts = region ? [] : null;
    for (const n of region ? texts(region) : []) parts.push({ text: n.name.value, lang: await lang(n) });
    return { live: parts, timer: timer ? texts(timer).map((n) => n.name.value).join('') : null };
  } finally {
    await cdp.detach();
  }
}

// Runs in the page: how closely the canvas as shown (a PNG of it, at any
// size) follows the frame averaged over each shown pixel's area, in the box
// (x0, y0) to (x1, y1) of the frame: the correlation of their brightness,
// from -1 to 1; and, in `ways`, how closely the other ways of scaling the
// frame to that size follow it: smoothly (a plain canvas's way) and to the
// nearest pixel.
export async function shown_like_frame([png_base64, x0, y0, x1, y1]) {
  const bytes = Uint8Array.from(atob(png_base64), (c) => c.charCodeAt(0));
  const shown_image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const w = shown_image.width, h = shown_image.height;
  const c = new OffscreenCanvas(w, h), cx = c.getContext('2d');
  cx.drawImage(shown_image, 0, 0);
  const shown = cx.getImageData(0, 0, w, h).data;
  const scaled = (smooth) => {
    const o = new OffscreenCanvas(w, h), ox = o.getContext('2d');
    ox.imageSmoothingEnabled = smooth;
    ox.drawImage(window.marvolan.frame, 0, 0, w, h);
    return ox.getImageData(0, 0, w, h).data;
  };
  const others = { plain: scaled(true), nearest: scaled(false) };
  const frame = window.marvolan.frame.getContext('2d').getImageData(0, 0, 640, 480).data;
  const fx = 640 / w, fy = 480 / h;
  // The share of source pixel s in shown pixel d along one axis.
  const weights = (d, f) => {
    const lo = d * f, hi = (d + 1) * f, out = [];
    for (let s = Math.floor(lo); s < Math.ceil(hi); ++s) out.push([s, Math.min(hi, s + 1) - Math.max(lo, s)]);
    return out;
  };
  const a = [], b = [], o = { plain: [], nearest: [] };
  for (let y = Math.floor(y0 / fy); y <= Math.floor(y1 / fy); ++y)
    for (let x = Math.floor(x0 / fx); x <= Math.floor(x1 / fx); ++x) {
      let sum = 0, total = 0;
      for (const [sy, wy] of weights(y, fy))
        for (const [sx, wx] of weights(x, fx)) {
          const i = (sy * 640 + sx) * 4;
          sum += wx * wy * (frame[i] + frame[i + 1] + frame[i + 2]);
          total += wx * wy;
        }
      const j = (y * w + x) * 4;
      a.push(sum / total);
      b.push(shown[j] + shown[j + 1] + shown[j + 2]);
      for (const k in others) o[k].push(others[k][j] + others[k][j + 1] + others[k][j + 2]);
    }
  const mean = (v) => v.reduce((p, q) => p + q, 0) / v.length;
  const correlation = (b) => {
    const ma = mean(a), mb = mean(b);
    let ab = 0, aa = 0, bb = 0;
    for (let i = 0; i < a.length; ++i) {
      ab += (a[i] - ma) * (b[i] - mb);
      aa += (a[i] - ma) ** 2;
      bb += (b[i] - mb) ** 2;
    }
    return ab / Math.sqrt(aa * bb);
  };
  return { width: w, height: h, correlation: correlation(b),
           ways: { plain: correlation(o.plain), nearest: correlation(o.nearest) } };
}

// The menu: the hand beside entry n (1..4) at (310, 105 + 50 (n - 1)).
export const hand_box = (n) => [310, 105 + 50 * (n - 1), 359, 154 + 50 * (n - 1)];
export async function hand_at(page, n) {
  for (let e = 1; e <= 4; ++e) {
    const lit = (await box(page, ...hand_box(e))).lit > 0;
    if (lit !== (e === n)) return false;
  }
  return true;
}
// The front menu: its copyright line in mid green, a hand beside the entries.
export const at_menu = (page) => async () => (await box(page, 0, 439, 639, 460, mid_green)).matching > 0 &&
                                             (await box(page, 310, 105, 359, 304)).lit > 0;

// A row of the score screen: the initials box at (230, 50 + 30 r), 50 x 25.
export const row_box = (r) => [230, 50 + 30 * r, 279, 74 + 30 * r];
export const score_screen = (page) => all(page, 230, 80, 231, 81, blue_grey);
// The stage screen's go prompt, the answers' time bar, the marks beside answer w (0..3).
export const stage_screen = (page) => all(page, 590, 150, 609, 169, blue_grey);
export const time_bar = (page) => all(page, 0, 400, 20, 410, red);
export const marks = (page) => Promise.all([0, 1, 2, 3].map((w) => box(page, 512, 180 + 60 * w, 559, 229 + 60 * w)));
export const initials_screen = (page) => all(page, 220, 300, 399, 301, blue_grey);

// Touch: the page's point of a game pixel, and a tap there.
export async function page_point(page, x, y) {
  const r = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  return { x: r.x + (x + 0.5) * r.width / 640, y: r.y + (y + 0.5) * r.height / 480 };
}
export async function tap(page, x, y) {
  const p = await page_point(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}
// What a tap would do on the frame shown: 1 the game busy, 3 the go prompt, 4 the answers, 5 the initials.
export const shown_screen = (page) => page.evaluate(() => window.marvolan.view.screen);
export const go_prompt = (page) => async () => (await shown_screen(page)) === 3;
// The hand beside answer n (1..4).
export const answer_hand = (page, n) => box(page, 585, 195 + 60 * (n - 1), 634, 244 + 60 * (n - 1));

// The page's offline worker active (what navigator.serviceWorker.ready waits
// for, but bounded: a worker that never comes fails the test).
export const worker_active = (page) => until(page, 'the offline worker active', () =>
  page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())?.active), 60000);
