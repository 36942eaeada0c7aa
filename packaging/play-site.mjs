// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Plays a folder written by `marvolan-pack publish` in Debian's Chromium, with
// the browser tests' own setup: the page served from this machine, the game's
// first frame, its question file the one QSE names (the pack tool's `build` of
// the same pack), then the front menu and a question's stage screen.
//   node packaging/play-site.mjs SITE QSE
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { chromium } from '../web/test/node_modules/playwright-core/index.mjs';
import { serve } from '../web/test/serve.mjs';
import { chromium_args, chromium_path, console_errors, hand_at, open_page, stage_screen, until } from '../web/test/lib.mjs';

const [site, qse] = process.argv.slice(2).map((a) => resolve(a));
const served = await serve(site);
const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args });
try {
  const watch = console_errors();
  const page = await open_page(null, served.url, watch.watch(await browser.newPage()));
  const read = await page.evaluate(() => Array.from(Module.FS.readFile('/marvolan/qse')).join(','));
  assert.equal(read, Array.from(readFileSync(qse)).join(','), 'the page plays the published pack');
  await page.keyboard.press('Enter');  // past the logo
  await until(page, 'the front menu', () => hand_at(page, 1));
  await page.keyboard.press('Enter');
  await until(page, 'the stage screen', stage_screen(page));
  assert.deepEqual(watch.errors, []);
  console.log(`played ${site} in Chromium: first frame after ${await page.evaluate(() => window.marvolan.first_frame_ms)} ms`);
} finally {
  await browser.close();
  served.close();
}
