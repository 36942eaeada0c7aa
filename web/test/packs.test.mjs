// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Question packs on the page, in Chromium on a desktop and on a phone: a file
// opened with the picker, dropped on the page and named by ?pack=, its
// findings shown exactly as the native `marvolan-pack check` tells them, one
// of its questions answered, its own score table, a link that carries it to a
// fresh browser, offline, and a folder written by `marvolan-pack publish`.
//   node --test packs.test.mjs   (MARVOLAN_WEB_DIR: the built page; the native tool beside it in ../native-tools)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, existsSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname, extname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import {
  site_dir, chromium_path, takes_pickers, chromium_args, score_key, check_site, console_errors, until, none_lit,
  stage_screen, time_bar, marks, hand_at, live_text, live_parts, timer_text, go_prompt, worker_active,
} from './lib.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// The test's files, and a workbook made for it, in a folder of the test's own.
const fixtures = mkdtempSync(join(tmpdir(), 'marvolan-packs-files-'));
cpSync(join(here, 'packs'), fixtures, { recursive: true });
execFileSync('python3', [join(here, 'make_workbook.py'), join(fixtures, 'science.xlsx')]);
execFileSync('python3', [join(here, 'make_document.py'), join(fixtures, 'quiz.docx')]);
writeFileSync(join(fixtures, 'exam.pdf'), '%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< >>\nendobj\n');
// A sheet too large to go in a link, of questions that share no words.
const word = (n) => (n * 2654435761 >>> 0).toString(16);
writeFileSync(join(fixtures, 'large.csv'), 'question,correct,wrong1,wrong2,wrong3\n' + Array.from({ length: 700 }, (_, i) =>
  `What is ${word(5 * i)}?,${word(5 * i + 1)},${word(5 * i + 2)},${word(5 * i + 3)},${word(5 * i + 4)}`).join('\n') + '\n');
const tool = resolve(process.env.MARVOLAN_PACK_TOOL || join(site_dir, '../native-tools/marvolan-pack'));
const game_dir = resolve(process.env.MARVOLAN_GAME_DIR || join(here, '../../build/game'));
const desktop = { viewport: { width: 1200, height: 1000 } };
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const watch = console_errors();
// A CSV sheet, a Moodle XML export, a workbook, a GIFT file and a Word document, each with questions the
// game cannot play.
const packs = ['planets.csv', 'rivers.xml', 'science.xlsx', 'quiz.docx', 'capitals.gift'];

// What the native tool tells of a fixture, run where the file is, as an author would.
function native_check(name) {
  const r = spawnSync(tool, ['check', name], { cwd: fixtures, encoding: 'utf8' });
  assert.ok(r.status === 0 || r.status === 1, `marvolan-pack check ${name}: ${r.stderr}`);
  return r.stderr + r.stdout;
}
const shown_report = (page) => page.locator('#pack-report').textContent();
const game_started = (page) => page.waitForFunction(() => window.marvolan && window.marvolan.first_frame_ms !== null,
                                                     null, { timeout: 30000 });

// The questions of capitals.gift the game can play: how each starts, its answers.
const capitals = [['Which town lies on the island of', ['Ærøskøbing', 'Odense', 'Aalborg', 'Esbjerg']],
                  ['What is ½ of a dozen', ['six', 'five', 'eight', '¼ dozen']],
                  ['Which word holds the', ['fine', 'fen', 'fan', 'fun']],
                  ['Which river flows through Vienna', ['the Danube', 'the Rhine', 'the Elbe', 'the Oder']],
                  ['Which is a', ['none', '&', '<', '>']], ['Which is a snowman', ['yes', 'no', 'maybe', 'never']]];

// The game's question file is the pack's, and a question of it is answered.
async function answer_a_question(page) {
  const qse = await page.evaluate(() => Array.from(Module.FS.readFile('/marvolan/qse')).join(','));
  const made = execFileSync(tool, ['build', page.pack_name, '-o', '-', '-q'], { cwd: fixtures });
  assert.equal(qse, Array.from(made).join(','), 'the game reads the question file the native tool makes');
  await page.keyboard.press('Enter');  // past the logo
  await until(page, 'the front menu', () => hand_at(page, 1));
  await page.keyboard.press('Enter');
  await until(page, 'the stage screen', stage_screen(page));
  await page.keyboard.press('Enter');  // at the go button
  await until(page, 'the time bar', time_bar(page), 60000);
  if (page.pack_name === 'capitals.gift') {
    // A screen reader is told the question, its four answers and the answer the hand is beside.
    const said = (await live_text(page) || '').replace(/\u00a0$/, '').split('. ');
    const asked = capitals.find(([q, answers]) => said[0].startsWith(q) && answers.every((a) => said.includes(a)));
    assert.ok(asked, `the live region says ${JSON.stringify(said)}`);
    assert.ok(asked[1].includes(said[said.length - 1]), `the hand beside ${said[said.length - 1]}`);
  }
  await page.keyboard.press('Enter');
  await until(page, 'the marks', async () => [1, 4].includes((await marks(page)).filter((m) => m.lit > 0).length));
  await until(page, 'the time bar cleared', none_lit(page, 0, 180, 20, 410));
}

// The score file the game has in its directory, as the page gave it.
const game_table = (page) => page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/marvolan/scores')));
const table_of = (initials) => `${initials} 50\r\n` + 'AAA 0\r\n'.repeat(9);

test('question packs in Chromium', async (t) => {
  check_site();
  assert.ok(existsSync(tool), `no native pack tool at ${tool} (set MARVOLAN_PACK_TOOL)`);
  const site = await serve(site_dir);
  const files = await serve(fixtures, { cors: true });
  const refusing = await serve(fixtures);
  const browser = await chromium.launch({ executablePath: chromium_path, args: chromium_args });
  try {
    for (const [device, options] of [['desktop', desktop], ['phone', phone]]) {
      await t.test(`${device}: the picker, the tool's findings, a question answered, the pack's own table`, async () => {
        const context = await browser.newContext(options);
        const page = watch.watch(takes_pickers(await context.newPage()));
        await page.goto(site.url);
        await game_started(page);
        if (device === 'desktop') {
          // PDF is the native tool's alone, and the page says so.
          const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+o')]);
          await chooser.setFiles(join(fixtures, 'exam.pdf'));
          await until(page, 'exam.pdf read', async () => (await shown_report(page)).startsWith('exam.pdf'));
          assert.match(await shown_report(page), /PDF is read by the marvolan-pack program on a computer, not here/);
          assert.ok(!(await page.isVisible('#pack-play')), 'a PDF cannot be played in the page');
        }
        for (const name of packs) {
          // The keyboard's way on a desktop, a tap on a phone.
          const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
                                               device === 'desktop' ? page.keyboard.press('Control+o') : page.tap('#open-pack')]);
          await chooser.setFiles(join(fixtures, name));
          await until(page, `${name} read`, async () => (await shown_report(page)).startsWith(name));
          assert.ok(await page.isVisible('#pack-play'), `${name} can be played`);
          assert.equal(await shown_report(page), native_check(name), `${name}: the findings as the native tool's`);
        }
        if (device === 'desktop') {
          // Every finding the native --report writes, grouped by kind, and the author's filters.
          spawnSync(tool, ['check', '--report', 'capitals.jsonl', 'capitals.gift'], { cwd: fixtures });
          const wanted = readFileSync(join(fixtures, 'capitals.jsonl'), 'utf8').split('\n').filter(Boolean).map(JSON.parse);
          const listed = () => page.$$eval('#pack-kinds details', (ds) => ds.map((d) => ({
            kind: d.querySelector('summary').textContent, items: Array.from(d.querySelectorAll('li'), (li) => li.textContent) })));
          const groups = await listed();
          const kinds = [...new Set(wanted.map((f) => f.kind))];
          assert.deepEqual(groups.map((g) => g.kind),
                           kinds.map((k) => `${k} (${wanted.filter((f) => f.kind === k).length})`));
          for (const f of wanted)
            assert.ok(groups.some((g) => g.items.some((i) => i.includes(f.message))), `${f.message} listed`);
          await page.selectOption('#pack-kind', 'skipped');
          assert.deepEqual((await listed()).map((g) => g.kind), ['skipped (2)']);
          await page.selectOption('#pack-kind', '');
          await page.fill('#pack-filter', 'bogus');
          assert.deepEqual((await listed()).map((g) => g.items.length), [1]);
          await page.fill('#pack-filter', '');
        }
        if (device === 'phone') {
          // The panel's controls large enough to touch, its report readable, the link and Copy in view.
          await page.tap('#pack-share');
          await page.waitForSelector('#pack-link:not([hidden])');
          const sizes = await page.evaluate(() => ({
            controls: Array.from(document.querySelectorAll('#pack button, #pack input')).filter((e) => e.offsetParent)
              .map((e) => ({ id: e.id, ...e.getBoundingClientRect().toJSON() })),
            report: parseFloat(getComputedStyle(document.getElementById('pack-report')).fontSize),
            tall: window.innerHeight, wide: window.innerWidth }));
          for (const c of sizes.controls) {
            assert.ok(c.height >= 48 && c.width >= 48, `${c.id} is ${c.width} x ${c.height}`);
            if (c.id === 'pack-url' || c.id === 'pack-copy')
              assert.ok(c.top >= 0 && c.bottom <= sizes.tall && c.right <= sizes.wide, `${c.id} out of view: ${JSON.stringify(c)}`);
          }
          assert.deepEqual(sizes.controls.map((c) => c.id).sort(), ['pack-close', 'pack-copy', 'pack-filter', 'pack-play',
                                                                    'pack-save', 'pack-share', 'pack-site', 'pack-url']);
          assert.ok(sizes.report >= 16, `the report in ${sizes.report} px`);
          const accept = (await page.getAttribute('#pack-file', 'accept')).split(',');
          for (const name of packs) assert.ok(accept.includes(extname(name)), `${accept}: the picker offers ${name}`);
        }
        page.pack_name = 'capitals.gift';
        await page.click('#pack-play');
        await page.waitForURL(/#name=capitals\.gift&pack=/);
        await game_started(page);
        assert.equal(await shown_report(page), native_check('capitals.gift'));
        await answer_a_question(page);
        // Its table is kept under a key of its own, apart from the shipped game's.
        const key = await page.evaluate(() => Module.marvolan_scores_key);
        assert.match(key, /^marvolan\/scores\/[0-9a-f]+$/);
        await page.evaluate(([k, pack, shipped, t1, t2]) => {
          localStorage.setItem(k, t1);
          localStorage.setItem(shipped, t2);
        }, [key, score_key, score_key, table_of('PAK'), table_of('WEB')]);
        await page.reload();
        await game_started(page);
        assert.equal(await game_table(page), table_of('PAK'));
        await page.goto(site.url);
        await game_started(page);
        assert.equal(await game_table(page), table_of('WEB'));
        await context.close();
      });
    }

    await t.test('a file dropped on the page, and ?pack= from another server', async () => {
      const context = await browser.newContext(desktop);
      const page = watch.watch(await context.newPage());
      await page.goto(site.url);
      await game_started(page);
      for (const name of packs) {
        const drop = await page.evaluateHandle(([b, n]) => {
          const dt = new DataTransfer();
          dt.items.add(new File([new Uint8Array(b)], n));
          return dt;
        }, [Array.from(readFileSync(join(fixtures, name))), name]);
        await page.dispatchEvent('body', 'drop', { dataTransfer: drop });
        await until(page, `${name} read`, async () => (await shown_report(page)).startsWith(name));
        assert.equal(await shown_report(page), native_check(name), `${name} dropped`);
      }

      for (const name of packs) {
        await page.goto(`${site.url}?pack=${encodeURIComponent(files.url + name)}`);
        await game_started(page);
        assert.equal(await shown_report(page), native_check(name), `${name} by ?pack=`);
      }
      page.pack_name = 'capitals.gift';
      await answer_a_question(page);

      // A server that does not let other sites read its files.
      await page.goto(`${site.url}?pack=${encodeURIComponent(refusing.url + 'planets.csv')}`);
      await until(page, 'the refusal', async () => /does not let other sites read it/.test(
        await page.locator('#pack-status').textContent()));
      assert.equal(await page.evaluate(() => window.marvolan && window.marvolan.first_frame_ms), undefined,
                   'no game started');
      await context.close();
    });

    await t.test('a screen reader: a German pack asked in German, the answer judged, the score, lives, the time', async () => {
      const context = await browser.newContext(desktop);
      const page = watch.watch(await context.newPage());
      await page.goto(`${site.url}?pack=${encodeURIComponent(files.url + 'fragen.gift')}`);
      await game_started(page);
      // The game stands still (its page hidden) from the moment a judgement is told until the test has read it.
      await page.evaluate(() => {
        const told = document.getElementById('told');
        const hide = (h) => {
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
          document.dispatchEvent(new Event('visibilitychange'));
        };
        window.test_thaw = () => { window.test_frozen = false; hide(false); };
        new MutationObserver(() => {
          if (!window.test_frozen && /^(You chose|Time is up|Passed)/.test(told.textContent)) {
            window.test_frozen = true;
            hide(true);
          }
        }).observe(told, { childList: true, subtree: true, characterData: true });
      });
      const frozen = () => page.evaluate(() => window.test_frozen === true);
      const fragen = readFileSync(join(fixtures, 'fragen.gift'), 'utf8').split('\n').filter((l) => l.startsWith('::'))
        .map((l) => l.match(/:: (.*) \{=(.*)\}$/)).map(([, q, a]) => ({ q, answers: a.split(' ~'), right: a.split(' ~')[0] }));
      const told_count = () => page.evaluate(() => window.marvolan.told.length);
      const run = (texts, lang) => texts.map((t) => `${lang}:${t}`).join('|');

      await page.keyboard.press('Enter');  // past the logo
      await until(page, 'the front menu', () => hand_at(page, 1));
      await page.keyboard.press('Enter');
      await until(page, 'the stage screen', stage_screen(page));
      await until(page, 'the lives told', () => page.evaluate(() => window.marvolan.told.some((t) => /3 lives left$/.test(t))));
      // Right, wrong, and wrong again: a life lost.
      const plan = ['right', 'wrong', 'wrong'];
      for (const [turn, how] of plan.entries()) {
        await page.keyboard.press('Enter');  // at the go button
        await until(page, 'the question told', async () => /seconds to answer/.test(await live_text(page) || ''), 60000);
        // The question and its answers, in German; the game's own words in English.
        const parts = (await live_parts(page)).filter((p) => p.text !== '. ');
        const asked = fragen.find((f) => f.q === parts[0].text);
        assert.ok(asked, `the live region says ${JSON.stringify(parts)}`);
        const shown = parts.slice(1, 5).map((p) => p.text);
        assert.deepEqual([...shown].sort(), [...asked.answers].sort());
        assert.equal(run(parts.slice(0, 5).map((p) => p.lang), 'lang'), run(Array(5).fill('de'), 'lang'));
        const pass = (await page.evaluate(() => window.marvolan.view.entries)) === 5;
        assert.deepEqual(parts[5], { text: '16 seconds to answer' + (pass ? ', or pass' : ''), lang: 'en' });
        assert.deepEqual(parts[6], { text: shown[0], lang: 'de' }, 'the answer the hand is beside');
        // The time left, on demand: counting down, never told in the live region.
        if (turn === 0) {
          const before = await told_count();
          await until(page, 'the timer counting', async () => /^1[0-5] seconds left$/.test(await timer_text(page) || ''));
          assert.equal(await told_count(), before, 'the countdown floods nothing');
        }
        // The hand to the answer, then Return.
        const place = shown.indexOf(how === 'right' ? asked.right : asked.answers.find((a, i) => i && shown.includes(a))) + 1;
        for (let i = 0; i < 5 && (await page.evaluate(() => window.marvolan.view.entry)) !== place; ++i) {
          const entry = await page.evaluate(() => window.marvolan.view.entry);
          await page.keyboard.press('ArrowUp');
          await until(page, 'the hand moved', async () => (await page.evaluate(() => window.marvolan.view.entry)) !== entry);
        }
        await page.keyboard.press('Enter');
        await until(page, 'the judgement told', frozen);
        const judged = await live_parts(page);
        const said = judged.map((p) => p.text).join('');
        const chosen = shown[place - 1];
        if (how === 'right') {
          assert.equal(said, `You chose ${chosen}: right. Score 10`);
        } else {
          assert.equal(said, `You chose ${chosen}: wrong, the right answer is ${asked.right}` +
                             (turn === 2 ? '. 2 lives left' : ''));
        }
        // The pack's words in German, the game's in English.
        for (const p of judged)
          assert.equal(p.lang, p.text === chosen || p.text === asked.right ? 'de' : 'en', `${p.text} in ${p.lang}`);
        assert.equal(await timer_text(page), null, 'no timer once answered');
        await page.evaluate(() => window.test_thaw());
        await until(page, 'the go prompt', go_prompt(page));
        await until(page, 'the go button told', async () => /Go\u00a0?$/.test(await live_text(page)));
      }
      // Left while the answers wait: what comes next is told still.
      await page.keyboard.press('Enter');
      await until(page, 'the fourth question told', async () => /seconds to answer/.test(await live_text(page) || ''), 60000);
      await page.keyboard.press('Escape');
      await until(page, 'the screen after the game told', async () => !/seconds to answer/.test(await live_text(page)));
      assert.equal(await timer_text(page), null, 'no timer once the answers are left');
      await context.close();
    });

    await t.test('a share link opens the pack in a fresh browser, and again offline', async () => {
      let link;
      {
        const context = await browser.newContext(desktop);
        const page = watch.watch(takes_pickers(await context.newPage()));
        await page.goto(`${site.url}?pack=${encodeURIComponent(files.url + 'capitals.gift')}`);
        await game_started(page);
        await page.click('#pack-share');
        await page.waitForSelector('#pack-link:not([hidden])');
        link = await page.locator('#pack-url').inputValue();
        assert.equal(link, `${site.url}?pack=${encodeURIComponent(files.url + 'capitals.gift')}`);
        // A file of one's own goes in the link itself.
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#open-pack')]);
        await chooser.setFiles(join(fixtures, 'capitals.gift'));
        await page.waitForSelector('#pack-share:not([hidden])');
        await page.click('#pack-share');
        await until(page, 'the link', async () => /#name=capitals\.gift&pack=/.test(
          await page.locator('#pack-url').inputValue()));
        link = await page.locator('#pack-url').inputValue();
        // One too large for a link plays from a copy kept on this device, and asks where it is put to share it.
        const [big] = await Promise.all([page.waitForEvent('filechooser'), page.click('#open-pack')]);
        await big.setFiles(join(fixtures, 'large.csv'));
        await until(page, 'large.csv read', async () => (await shown_report(page)).startsWith('large.csv'));
        await page.click('#pack-play');
        await page.waitForURL(/#on-this-device=[0-9a-f]+\/large\.csv$/);
        assert.ok(!page.url().includes('?pack='), `${page.url()}: no address that looks like a link to share`);
        await game_started(page);
        assert.equal(await shown_report(page), native_check('large.csv'));
        await page.click('#pack-share');
        await page.waitForSelector('#pack-where:not([hidden])');
        await page.fill('#pack-address', 'https://example.org/large.csv');
        await page.click('#pack-make');
        assert.equal(await page.locator('#pack-url').inputValue(),
                     `${site.url}?pack=${encodeURIComponent('https://example.org/large.csv')}`);
        await context.close();
      }
      const profile = mkdtempSync(join(tmpdir(), 'marvolan-packs-'));
      try {
        const context = await chromium.launchPersistentContext(profile, {
          executablePath: chromium_path, args: chromium_args, ...desktop });
        const page = watch.watch(context.pages()[0] || await context.newPage());
        await page.goto(link);
        await game_started(page);
        assert.equal(await shown_report(page), native_check('capitals.gift'));
        page.pack_name = 'capitals.gift';
        await answer_a_question(page);
        // Offline, the link plays again from what the page stored.
        await worker_active(page);
        await page.reload();
        await game_started(page);
        await context.setOffline(true);
        await page.reload();
        await game_started(page);
        assert.equal(await shown_report(page), native_check('capitals.gift'));
        // A link to a file this device never fetched says what is missing.
        await page.goto(`${site.url}?pack=${encodeURIComponent(files.url + 'planets.csv')}`);
        await until(page, 'the offline message', async () => /offline and keeps no copy of .*planets\.csv/.test(
          await page.locator('#pack-status').textContent()));
        await context.close();
      } finally {
        rmSync(profile, { recursive: true, force: true });
      }
    });

    await t.test('a link opened offline where the page never opened a pack says what is missing', async () => {
      const profile = mkdtempSync(join(tmpdir(), 'marvolan-packs-'));
      try {
        const context = await chromium.launchPersistentContext(profile, {
          executablePath: chromium_path, args: chromium_args, ...desktop });
        const page = watch.watch(context.pages()[0] || await context.newPage());
        await page.goto(site.url);
        await game_started(page);
        await worker_active(page);
        await context.setOffline(true);
        await page.goto(`${site.url}#name=quiz.gift&pack=AAAA`);
        await page.reload();
        await until(page, 'the message', async () => /offline.*packs\.js/i.test(
          await page.locator('#note').textContent()));
        await context.close();
      } finally {
        rmSync(profile, { recursive: true, force: true });
      }
    });

    await t.test('the pack saved for the game and as a site', async () => {
      const out = mkdtempSync(join(tmpdir(), 'marvolan-saved-'));
      let python = null;
      try {
        const context = await browser.newContext({ ...desktop, acceptDownloads: true });
        const page = watch.watch(takes_pickers(await context.newPage()));
        await page.goto(site.url);
        await game_started(page);
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#open-pack')]);
        await chooser.setFiles(join(fixtures, 'capitals.gift'));
        await page.waitForSelector('#pack-save:not([hidden])');
        const saved = async (button) => {
          const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
          const file = join(out, download.suggestedFilename());
          await download.saveAs(file);
          return file;
        };

        // The question file, as the native tool builds it, played by the headless runner in a game's folder.
        const qse = await saved('#pack-save');
        assert.equal(qse, join(out, 'qse'));
        assert.ok(readFileSync(qse).equals(execFileSync(tool, ['build', 'capitals.gift', '-o', '-', '-q'], { cwd: fixtures })));
        const first_question = (dir) => {
          const shot = join(dir, 'question.png');
          writeFileSync(join(out, 'question.script'), `10 key Return\n60 key Return\n200 key Return\n296 shot ${shot}\n300 close\n`);
          const r = spawnSync(join(game_dir, 'marvolan-headless'), ['--dir', dir, '--script', join(out, 'question.script'),
                                                                     '--max-ticks', '2000'], { encoding: 'utf8' });
          assert.equal(r.status, 0, r.stderr);
          return readFileSync(shot);
        };
        const game = join(out, 'game');
        cpSync(game_dir, game, { recursive: true, filter: (f) => !/\.(png|rec)$/.test(f) });
        const shipped = first_question(game);
        cpSync(qse, join(game, 'qse'));
        assert.ok(!first_question(game).equals(shipped), 'the game shows the pack\'s first question');

        // The site: what marvolan-pack publish writes, less the compressed copies, and it plays.
        const zip = await saved('#pack-site');
        assert.equal(zip, join(out, 'capitals.zip'));
        execFileSync('python3', ['-m', 'zipfile', '-e', zip, join(out, 'site')]);
        execFileSync(tool, ['publish', 'capitals.gift', join(out, 'published'), '--page', site_dir, '--quiet'], { cwd: fixtures });
        const plain = (dir) => readdirSync(join(out, dir)).filter((f) => !/\.(gz|br)$/.test(f)).sort();
        assert.deepEqual(plain('site'), plain('published'));
        for (const f of plain('site').filter((f) => f !== 'manifest.webmanifest'))
          assert.ok(readFileSync(join(out, 'site', f)).equals(readFileSync(join(out, 'published', f))), `${f} as publish writes it`);
        assert.deepEqual(JSON.parse(readFileSync(join(out, 'site/manifest.webmanifest'), 'utf8')),
                         JSON.parse(readFileSync(join(out, 'published/manifest.webmanifest'), 'utf8')));
        await context.close();

        // Served as a static host would, by Python's own server on the loopback address.
        python = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '-d', join(out, 'site'), '0'],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
        const port = await new Promise((resolve, reject) => {
          let said = '';
          python.stdout.on('data', (d) => {
            said += d;
            const m = said.match(/port (\d+)/);
            if (m) resolve(m[1]);
          });
          python.on('exit', () => reject(new Error(`python3 -m http.server ended: ${said}`)));
        });
        const played = await browser.newContext(desktop);
        const on_site = watch.watch(await played.newPage());
        await on_site.goto(`http://127.0.0.1:${port}/`);
        await game_started(on_site);
        assert.equal(await shown_report(on_site), native_check('capitals.gift'));
        on_site.pack_name = 'capitals.gift';
        await answer_a_question(on_site);
        await played.close();
      } finally {
        if (python) python.kill();
        rmSync(out, { recursive: true, force: true });
      }
    });

    await t.test('a folder made by marvolan-pack publish plays its pack', async () => {
      const out = mkdtempSync(join(tmpdir(), 'marvolan-publish-'));
      try {
        // The authoring page's command, on this test's files.
        const readme = readFileSync(join(here, '../../docs/authoring.md'), 'utf8');
        const command = readme.match(/^build\/game\/marvolan-pack (publish quiz\.gift site --page build-web\/web)\b/m);
        assert.ok(command, 'docs/authoring.md shows publish');
        const args = command[1].split(' ').map((a) => ({ 'quiz.gift': 'capitals.gift', site: join(out, 'site'),
                                                         'build-web/web': site_dir })[a] || a);
        execFileSync(tool, args, { cwd: fixtures });
        const published = await serve(join(out, 'site'));
        const context = await browser.newContext(phone);
        const page = watch.watch(await context.newPage());
        await page.goto(published.url);
        await game_started(page);
        assert.equal(await shown_report(page), native_check('capitals.gift'));
        page.pack_name = 'capitals.gift';
        await answer_a_question(page);
        const manifest = JSON.parse(readFileSync(join(out, 'site/manifest.webmanifest'), 'utf8'));
        assert.equal(manifest.name, 'Marvolan: capitals');
        await context.close();
        published.close();
      } finally {
        rmSync(out, { recursive: true, force: true });
      }
    });
  } finally {
    await browser.close();
    site.close();
    files.close();
    refusing.close();
    rmSync(fixtures, { recursive: true, force: true });
  }
  assert.deepEqual(watch.errors.filter((e) => !/Failed to load resource|ERR_INTERNET_DISCONNECTED|CORS/.test(e)), []);
});
