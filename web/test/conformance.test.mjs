// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The back-end conformance suite (tests/conformance/backend_conformance.h)
// on the browser back end: GoogleTest compiled to WebAssembly on the page's
// own script and markup, its input arriving as the page's DOM events.
//   node --test conformance.test.mjs     (MARVOLAN_WEB_CONFORMANCE_DIR: the built suite's page)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { site_dir, chromium_path, chromium_args } from './lib.mjs';

const suite_dir = resolve(process.env.MARVOLAN_WEB_CONFORMANCE_DIR || join(site_dir, '../web-conformance'));

test('the back-end conformance suite passes on the browser back end', async (t) => {
  assert.ok(existsSync(join(suite_dir, 'index.js')), `no conformance suite in ${suite_dir}`);
  const site = await serve(suite_dir);
  const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args });
  t.after(async () => {
    await browser.close();
    await site.close();
  });
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  // The page's clock moves only by the steps given here, a tick's worth at a
  // time, so that a loaded machine cannot make a wait oversleep.
  const start = new Date('2026-01-01T00:00:00Z');
  await page.clock.install({ time: start });
  await page.clock.pauseAt(start);
  await page.goto(site.url);
  const end = Date.now() + 60000;
  while (!(await page.evaluate(() => window.marvolan && window.marvolan.exit_code !== null))) {
    assert.ok(Date.now() < end, `the suite had not ended after 60 s: ${lines.join('\n')}`);
    await page.clock.runFor(10);
  }
  const output = lines.join('\n');
  assert.equal(await page.evaluate(() => window.marvolan.exit_code), 0, output);
  const ran = output.match(/^\[==========\] (\d+) tests? from .* ran\./m);
  assert.ok(ran && Number(ran[1]) > 0, output);
  assert.match(output, new RegExp(`^\\[  PASSED  \\] ${ran[1]} tests?\\.`, 'm'));
  assert.doesNotMatch(output, /FAILED/);
  t.diagnostic(ran[0]);
});
