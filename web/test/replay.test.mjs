// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Stored replays played in Chromium by the headless runner compiled to
// WebAssembly with the browser build's compiler and flags: the same script
// on the same clock and seed must give the outcome stored beside it, line
// for line (exit code, output, speaker digest, frame digests, score file).
//   node --test replay.test.mjs     (MARVOLAN_WEB_REPLAY_DIR: the built runner page)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { site_dir, chromium_path, chromium_args } from './lib.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const replays = join(root, 'tests/replays');
const runner_dir = resolve(process.env.MARVOLAN_WEB_REPLAY_DIR || join(site_dir, '../web-replay'));
const pack_tool = resolve(process.env.MARVOLAN_PACK || join(site_dir, '../native-tools/marvolan-pack'));
// A whole four-stage game, the mouse on the menu, and the initials entry.
const names = (process.env.MARVOLAN_REPLAYS || 'game_won menu_mouse initials').split(/\s+/).filter(Boolean);

// The files and options a script's "#!" lines ask for, as the native replay runner reads them.
function set_up(name, scratch) {
  const files = { scores: readFileSync(join(replays, 'default.scores')) }, removed = [], options = [];
  const text = readFileSync(join(replays, `${name}.script`), 'latin1');
  const shots = [];
  for (const line of text.split('\n')) {
    const w = line.trim().split(/\s+/);
    if (w.length >= 3 && w[1] === 'shot') shots.push(w[2]);
    if (w[0] !== '#!') continue;
    if (w[1] === 'pack' && w.length === 3) {
      const out = join(scratch, `${name}.qse`);
      execFileSync(pack_tool, ['build', join(replays, w[2]), '-o', out], { stdio: 'ignore' });
      files.qse = readFileSync(out);
    } else if (w[1] === 'file' && w.length === 4) {
      files[w[3]] = readFileSync(join(replays, w[2]));
    } else if (w[1] === 'remove' && w.length === 3) {
      removed.push(w[2]);
    } else if (w[1] === 'option') {
      options.push(...w.slice(2));
    } else {
      throw new Error(`a set-up line this test does not know: ${line}`);
    }
  }
  const as_list = (b) => Array.from(b);
  return { text, shots, options, removed, files: Object.fromEntries(Object.entries(files).map(([k, v]) => [k, as_list(v)])) };
}

// Runs in the page: one replay, its outcome as the native runner writes it.
async function play_in_page(setup) {
  await Module.ready;
  const FS = Module.FS, dir = '/marvolan';
  for (const [name, bytes] of Object.entries(setup.files)) FS.writeFile(`${dir}/${name}`, Uint8Array.from(bytes));
  for (const name of setup.removed) try { FS.unlink(`${dir}/${name}`); } catch (e) { /* not there */ }
  FS.mkdir('/replay');
  FS.writeFile('/replay/script', setup.text);
  FS.chdir(dir);
  try {
    Module.callMain(['--dir', dir, '--script', '/replay/script', '--speaker-log', '/replay/speaker.log',
                     '--shot-on-exit', '/replay/exit.rgb', ...setup.options]);
  } catch (e) {
    if (!(e && e.name === 'ExitStatus')) throw e;
  }
  const fnv = (bytes) => {
    let h = 14695981039346656037n;
    for (const b of bytes) h = BigInt.asUintN(64, (h ^ BigInt(b)) * 1099511628211n);
    return h.toString(16).padStart(16, '0');
  };
  const read = (path) => { try { return FS.readFile(path); } catch (e) { return null; } };
  const shown = (bytes) => Array.from(bytes, (c) => c === 92 ? '\\\\' : c === 13 ? '\\r' : c === 10 ? '\\n' : c === 9 ? '\\t'
    : c >= 32 && c < 127 ? String.fromCharCode(c) : '\\x' + c.toString(16).padStart(2, '0')).join('');
  const file_lines = (label, bytes) => {
    if (bytes === null) return [`${label} (none)`];
    if (!bytes.length) return [`${label} (empty)`];
    const out = [];
    for (let start = 0; start < bytes.length;) {
      let end = bytes.indexOf(10, start);
      end = end < 0 ? bytes.length : end + 1;
      out.push(`${label}: ${shown(bytes.subarray(start, end))}`);
      start = end;
    }
    return out;
  };
  const text_bytes = (lines) => new TextEncoder().encode(lines.map((l) => l + '\n').join(''));
  const frame = (path) => {
    const rgb = read(path);
    return rgb === null ? '(none)' : rgb.length !== 640 * 480 * 3 ? '(unreadable)' : fnv(rgb);
  };
  const log = read('/replay/speaker.log') || new Uint8Array();
  return [
    `exit ${Module.exit_code}`,
    ...file_lines('stdout', Module.out.length ? text_bytes(Module.out) : null),
    ...file_lines('stderr', Module.err.length ? text_bytes(Module.err) : new Uint8Array()),
    `speaker ${log.filter((b) => b === 10).length} changes ${fnv(log)}`,
    ...setup.shots.map((s) => `frame ${s} ${frame(`${dir}/${s}`)}`),
    `frame at exit ${frame('/replay/exit.rgb')}`,
    ...file_lines('scores', read(`${dir}/scores`)),
  ];
}

test('stored replays give their stored outcomes in the browser build', async (t) => {
  assert.ok(existsSync(join(runner_dir, 'replay.js')), `no replay runner in ${runner_dir}`);
  const site = await serve(runner_dir);
  const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args });
  const scratch = mkdtempSync(join(tmpdir(), 'marvolan-replay-web-'));
  t.after(async () => {
    await browser.close();
    site.close();
    rmSync(scratch, { recursive: true, force: true });
  });
  for (const name of names) {
    await t.test(name, async () => {
      const page = await browser.newPage();
      await page.goto(site.url);
      const got = await page.evaluate(play_in_page, set_up(name, scratch));
      const want = readFileSync(join(replays, `${name}.expected`), 'latin1').split('\n').filter((l, i, a) => l || i < a.length - 1);
      assert.deepEqual(got, want);
      await page.close();
    });
  }
});
