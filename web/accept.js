// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Writes into the built page's file field (index.html's #pack-file) the names
// the pack module reads, as the module itself tells them from its table.
//   node --no-experimental-fetch accept.js DIR
'use strict';
const fs = require('fs');
const path = require('path');

const dir = path.resolve(process.argv[2] || '');
const page = path.join(dir, 'index.html');
require(path.join(dir, 'pack.js'))({ print() {}, printErr() {} }).then((m) => {
  const accept = m.ccall('pack_accept', 'string', [], []);
  if (!/^\.[\w.,]+$/.test(accept)) throw new Error(`the pack module names no files: "${accept}"`);
  const html = fs.readFileSync(page, 'utf8');
  const field = /(<input id="pack-file" type="file")( accept="[^"]*")?/;
  if (!field.test(html)) throw new Error(`${page} has no #pack-file`);
  const made = html.replace(field, `$1 accept="${accept}"`);
  if (made !== html) fs.writeFileSync(page, made);
}).catch((e) => {
  console.error(`accept.js: ${e.message}`);
  process.exit(1);
});
