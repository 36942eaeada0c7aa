// Figures of the browser build, printed, never asserted: the page's file
// sizes, the time from navigation to the first frame, and the page's CPU use
// while it waits at the front menu.
//   node measure.mjs [loads] [idle seconds]     (MARVOLAN_WEB_DIR: the built page)
import { statSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site_dir = resolve(process.env.MARVOLAN_WEB_DIR || join(here, '../../build-web/web'));
const loads = Number(process.argv[2] || 5), idle_s = Number(process.argv[3] || 10);

for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data', 'index.data.js'])
  console.log(`${f}: ${statSync(join(site_dir, f)).size} bytes`);

const site = await serve(site_dir);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
const page = await browser.newPage({ viewport: { width: 1400, height: 1100 } });
const firsts = [];
for (let i = 0; i < loads; ++i) {
  await page.goto(site.url);
  await page.waitForFunction(() => window.marvolan && window.marvolan.first_frame_ms !== null);
  firsts.push(await page.evaluate(() => window.marvolan.first_frame_ms));
}
firsts.sort((a, b) => a - b);
console.log(`first frame after navigation: median ${firsts[firsts.length >> 1].toFixed(0)} ms, ` +
            `range ${firsts[0].toFixed(0)}..${firsts[firsts.length - 1].toFixed(0)} ms over ${loads} loads`);

await page.keyboard.press('Enter');  // past the intro, to the front menu
await page.waitForTimeout(1000);
const cdp = await page.context().newCDPSession(page);
await cdp.send('Performance.enable');
const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
const b0 = await busy(), w0 = Date.now();
await page.waitForTimeout(idle_s * 1000);
const share = (await busy() - b0) / ((Date.now() - w0) / 1000);
console.log(`idle at the menu: ${(share * 100).toFixed(2)}% of a core over ${idle_s} s (main thread TaskDuration)`);
await browser.close();
site.close();
