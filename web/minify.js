// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Makes the page's program's script smaller in place with terser (Debian's
// node-terser): code compressed, names shortened, top-level ones too but for
// Module, which the page, the data's script and the program share. Its
// top-level names become globals of one or two letters: the page's other
// scripts keep theirs inside a function of their own, or longer.
//   node minify.js FILE...      (NODE_PATH: where node-terser is)
'use strict';
const fs = require('fs');
const { minify } = require('terser');

(async () => {
  for (const file of process.argv.slice(2)) {
    const made = await minify(fs.readFileSync(file, 'utf8'), {
      toplevel: true, compress: { passes: 2 }, mangle: { reserved: ['Module'] }, format: { comments: false },
    });
    fs.writeFileSync(file, made.code);
  }
})().catch((e) => {
  // No half-made page: the build makes the scripts again.
  for (const file of process.argv.slice(2)) fs.rmSync(file, { force: true });
  console.error('minify.js: ' + (e && e.message || e));
  process.exit(1);
});
