// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Question packs on the page, loaded only when an author asks for one: a file
// opened with the picker or dropped on the page, ?pack=URL, a pack carried in
// the link itself (#pack=...), or the folder's own pack (marvolan-pack
// publish). The pack tool's own module (pack.js) reads it and tells what it
// found, exactly as `marvolan-pack check` does; a pack that can be played
// then starts the game with its questions and a score table of its own.
window.marvolan_packs = (function () {
  'use strict';
  var fragment_limit = 16000;  // characters of a link that carries its pack
  var kept = 'question-packs';  // the Cache storage of packs opened before (not the worker's, which a release drops)
  var panel = document.createElement('section');
  panel.id = 'pack';
  panel.setAttribute('aria-label', 'Question pack');
  panel.innerHTML =
    '<p id="pack-status" role="status"></p>' +
    '<pre id="pack-report" aria-label="What the pack tool found"></pre>' +
    '<div id="pack-findings" hidden><label>Findings <select id="pack-kind"></select></label> ' +
    '<label>with <input id="pack-filter" type="search" placeholder="words of the question or message"></label>' +
    '<div id="pack-kinds"></div></div>' +
    '<div id="pack-controls">' +
    '<button type="button" id="pack-play" hidden>Play this pack</button>' +
    '<button type="button" id="pack-share" hidden>Share</button>' +
    '<button type="button" id="pack-save" hidden>Save for the game</button>' +
    '<button type="button" id="pack-site" hidden>Save as a site</button>' +
    '<button type="button" id="pack-close">Close</button></div>' +
    '<div id="pack-link" hidden><label>Link to this pack <input id="pack-url" type="text" readonly></label>' +
    '<button type="button" id="pack-copy">Copy</button></div>' +
    '<div id="pack-where" hidden><label>This pack is too large for a link. Put the file on a web server that ' +
    'lets other sites read it, and give its address: <input id="pack-address" type="url" ' +
    'placeholder="https://example.org/quiz.gift"></label> <button type="button" id="pack-make">Make the link</button></div>';
  var style = document.createElement('style');
  style.textContent =
    '#pack { padding: 4px 10px; color: #e0e0e0; }' +
    '#pack:empty, #pack[hidden] { display: none; }' +
    '#pack-report { margin: 0; white-space: pre-wrap; font: 15px/1.45 monospace; max-height: 40vh; overflow: auto; }' +
    '@media (pointer: coarse) { #pack-report { font-size: 16px; max-height: 30vh; } }' +
    '#pack-report:empty { display: none; }' +
    '#pack select { font: inherit; min-height: 48px; }' +
    '#pack-kinds { max-height: 40vh; overflow: auto; font: 15px/1.45 sans-serif; }' +
    '#pack-kinds ul { margin: 0; padding-left: 1.2em; } #pack-kinds q { color: #b0c4ff; }' +
    '#pack button { min-width: 48px; min-height: 48px; margin: 4px 8px 4px 0; }' +
    '#pack input { font: inherit; min-height: 48px; box-sizing: border-box; min-width: 16em; max-width: 70vw; }' +
    '#pack-link { display: flex; flex-wrap: wrap; align-items: center; gap: 0 8px; }';
  document.head.appendChild(style);
  panel.hidden = true;
  var bar = document.getElementById('bar');
  bar.parentNode.insertBefore(panel, bar);
  // The game takes every key and click on the page; the panel keeps its own.
  ['keydown', 'click'].forEach(function (kind) {
    panel.addEventListener(kind, function (e) { e.stopPropagation(); });
  });
  // Escape leaves the panel to the game.
  panel.addEventListener('keydown', function (e) {
    if (e.key !== 'Escape') return;
    panel.hidden = true;
    document.getElementById('canvas').focus();
  });
  function $(id) { return document.getElementById(id); }
  function status(text) {
    panel.hidden = false;
    $('pack-status').textContent = text;
  }

  // The pack's identity: a hash of its bytes (53 bits, as hex).
  function hash_of(bytes) {
    var h1 = 0xdeadbeef, h2 = 0x41c6ce57;
    for (var i = 0; i < bytes.length; ++i) {
      h1 = Math.imul(h1 ^ bytes[i], 2654435761);
      h2 = Math.imul(h2 ^ bytes[i], 1597334677);
    }
    h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
    h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
    return (4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(16);
  }

  // The pack tool's module, loaded once.
  var module_ready = null;
  function pack_module() {
    if (module_ready) return module_ready;
    module_ready = new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = 'pack.js?' + window.release;
      s.onload = function () {
        var errors = [];
        window.marvolan_pack({ print: function () {}, printErr: function (l) { errors.push(l); },
                               locateFile: function (path, dir) { return dir + path + '?' + window.release; } }).then(function (m) {
          m.errors = errors;
          m.FS.mkdir('/pack');
          resolve(m);
        }, reject);
      };
      s.onerror = function () {
        module_ready = null;
        reject(new Error(navigator.onLine === false
          ? 'This device has not stored the pack reader (pack.js) yet, and it is offline: open the pack again when online.'
          : 'The pack reader (pack.js) could not be loaded.'));
      };
      document.head.appendChild(s);
    });
    return module_ready;
  }

  // A file's name as the tool is given it: no folders, nothing that is not printable.
  function file_name(name) {
    name = String(name || 'pack.txt').replace(/^.*[\/\\]/, '').replace(/[\x00-\x1f]/g, '');
    return name && name !== '.' && name !== '..' ? name : 'pack.txt';
  }

  // Reads the pack: {code, report, qse, lang}, code 0 playable, 1 errors, 2
  // unreadable; lang the language of its questions (a BCP 47 tag, or '').
  // Each file is read in a folder of its own.
  var reads = 0;
  function read(bytes, name) {
    return pack_module().then(function (m) {
      m.errors.length = 0;
      var dir = '/pack/' + ++reads;
      m.FS.mkdir(dir);
      m.FS.chdir(dir);
      m.FS.writeFile(name, bytes);
      var code = m.ccall('pack_read', 'number', ['string'], [name]);
      var report = '', qse = null, findings = [], lang = '';
      if (code === 0) {
        qse = m.FS.readFile('qse');
        lang = m.FS.readFile('lang', { encoding: 'utf8' });
      }
      try { report = m.FS.readFile('report', { encoding: 'utf8' }); } catch (e) {}
      try {
        findings = m.FS.readFile('findings.jsonl', { encoding: 'utf8' }).split('\n').filter(Boolean).map(JSON.parse);
      } catch (e) {}
      if (code === 2) report += m.errors.join('\n') + '\n';
      return { code: code, report: report, qse: qse, findings: findings, lang: lang };
    });
  }

  // Links: the pack compressed into the fragment, or ?pack=URL.
  function base64url(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 4096) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function from_base64url(text) {
    var s = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }
  function through(stream, bytes) {
    return new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer().then(function (b) {
      return new Uint8Array(b);
    });
  }
  function page_address() { return location.href.replace(/[?#].*$/, ''); }
  function fragment_link(bytes, name) {
    return through(new CompressionStream('deflate-raw'), bytes).then(function (packed) {
      return page_address() + '#name=' + encodeURIComponent(name) + '&pack=' + base64url(packed);
    });
  }
  function url_link(url) { return page_address() + '?pack=' + encodeURIComponent(url); }

  // A file fetched from its server, or the copy kept when it was last fetched.
  function fetch_pack(url) {
    var address;
    try { address = new URL(url, location.href).href; } catch (e) {
      return Promise.reject(new Error('"' + url + '" is not a web address.'));
    }
    function from_copy(why) {
      return caches.open(kept).then(function (c) { return c.match(address); }).then(function (r) {
        if (!r) throw why;
        return r.arrayBuffer();
      }, function () { throw why; });
    }
    // A large file picked on this device is kept here only (see go_to).
    if (address.indexOf(new URL('packs/', location.href).href) === 0)
      return from_copy(new Error('This device keeps no copy of ' + address + ': open the file again.'))
        .then(function (b) { return new Uint8Array(b); });
    return fetch(address, { credentials: 'omit' }).then(function (r) {
      if (!r.ok) throw new Error('The server answered ' + r.status + ' ' + r.statusText + ' for ' + address + '.');
      var copy = r.clone();
      if (window.caches) caches.open(kept).then(function (c) { return c.put(address, copy); }).catch(function () {});
      return r.arrayBuffer();
    }, function () {
      var why = navigator.onLine === false
        ? new Error('This device is offline and keeps no copy of ' + address + ': open the link again when online.')
        : new Error('The question file at ' + address + ' cannot be read: its server does not let other sites ' +
                    'read it (it sends no Access-Control-Allow-Origin header), or cannot be reached. Save the file ' +
                    'and open it with "Open a question file", or put it on a server that allows it.');
      return from_copy(why);
    }).then(function (b) { return new Uint8Array(b); });
  }

  // Every finding, grouped by kind, each with its place and question; the
  // author picks a kind and words to look for.
  function show_findings(findings) {
    var kinds = {};
    findings.forEach(function (f) { (kinds[f.kind] = kinds[f.kind] || []).push(f); });
    var names = Object.keys(kinds);
    $('pack-findings').hidden = names.length === 0;
    var select = $('pack-kind');
    select.innerHTML = '';
    [''].concat(names).forEach(function (k) {
      var o = document.createElement('option');
      o.value = k;
      o.textContent = (k || 'every kind') + ' (' + (k ? kinds[k].length : findings.length) + ')';
      select.appendChild(o);
    });
    function list() {
      var words = $('pack-filter').value.toLowerCase();
      var out = $('pack-kinds');
      out.innerHTML = '';
      names.filter(function (k) { return !select.value || k === select.value; }).forEach(function (k) {
        var items = kinds[k].filter(function (f) {
          return !words || (f.message + ' ' + f.question).toLowerCase().indexOf(words) >= 0;
        });
        if (!items.length) return;
        var group = document.createElement('details');
        group.open = true;
        group.innerHTML = '<summary></summary><ul></ul>';
        group.firstChild.textContent = k + ' (' + items.length + ')';
        items.forEach(function (f) {
          var li = document.createElement('li');
          var where = (f.line ? 'line ' + f.line + (f.column ? ':' + f.column : '') : '') +
                      (f.record ? (f.line ? ', ' : '') + f.record : '');
          li.textContent = (where ? where + ': ' : '') + f.severity + ': ' + f.message + ' ';
          if (f.question) li.appendChild(document.createElement('q')).textContent = f.question;
          group.lastChild.appendChild(li);
        });
        out.appendChild(group);
      });
    }
    select.onchange = list;
    $('pack-filter').oninput = list;
    list();
  }

  // What the page shows of a pack read, and the link that opens it again.
  var shown = null;
  function show(bytes, name, result, origin) {
    $('pack-report').textContent = result.report;
    show_findings(result.findings || []);
    var playable = result.code === 0;
    status(playable ? name + ': read by the pack tool.' : name + ': the pack tool found errors: it cannot be played.');
    ['pack-share', 'pack-save', 'pack-site'].forEach(function (id) { $(id).hidden = !playable; });
    shown = playable ? { bytes: bytes, name: name, qse: result.qse, lang: result.lang, url: origin.url } : null;
  }
  function share() {
    if (!shown) return;
    var url = shown.url;
    var made = url ? Promise.resolve(url_link(url)) : fragment_link(shown.bytes, shown.name);
    made.then(function (link) {
      if (link.length > fragment_limit && !url) {
        $('pack-where').hidden = false;
        $('pack-link').hidden = true;
        $('pack-where').scrollIntoView({ block: 'nearest' });
        return;
      }
      $('pack-url').value = link;
      $('pack-link').hidden = false;
      $('pack-where').hidden = true;
      $('pack-link').scrollIntoView({ block: 'nearest' });
    });
  }

  // A file handed to the browser's downloads.
  function download(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    panel.appendChild(a);  // the panel keeps the click from the game
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  }

  // A zip file of `entries` ({name, bytes}), each deflated unless that makes it larger.
  var crc_table = null;
  function crc32(bytes) {
    if (!crc_table) {
      crc_table = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crc_table[n] = c;
      }
    }
    var crc = 0xffffffff;
    for (var i = 0; i < bytes.length; ++i) crc = crc_table[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }
  function zip(entries) {
    var now = new Date();
    var time = now.getHours() << 11 | now.getMinutes() << 5 | now.getSeconds() >> 1;
    var date = (now.getFullYear() - 1980) << 9 | (now.getMonth() + 1) << 5 | now.getDate();
    return Promise.all(entries.map(function (e) {
      return through(new CompressionStream('deflate-raw'), e.bytes).then(function (packed) {
        var deflated = packed.length < e.bytes.length;
        return { name: new TextEncoder().encode(e.name), crc: crc32(e.bytes), size: e.bytes.length,
                 method: deflated ? 8 : 0, data: deflated ? packed : e.bytes };
      });
    })).then(function (files) {
      var parts = [], central = [], offset = 0;
      function header(f, signature, is_central) {
        var h = new DataView(new ArrayBuffer(is_central ? 46 : 30)), at = 0;
        function u16(v) { h.setUint16(at, v, true); at += 2; }
        function u32(v) { h.setUint32(at, v, true); at += 4; }
        u32(signature);
        if (is_central) u16(20);  // made by
        u16(20); u16(0x800);  // version needed; names in UTF-8
        u16(f.method); u16(time); u16(date); u32(f.crc); u32(f.data.length); u32(f.size);
        u16(f.name.length); u16(0);
        if (is_central) { u16(0); u16(0); u16(0); u32(0); u32(f.offset); }
        return new Uint8Array(h.buffer);
      }
      files.forEach(function (f) {
        f.offset = offset;
        var local = header(f, 0x04034b50, false);
        parts.push(local, f.name, f.data);
        offset += local.length + f.name.length + f.data.length;
      });
      var directory_size = 0;
      files.forEach(function (f) {
        var h = header(f, 0x02014b50, true);
        central.push(h, f.name);
        directory_size += h.length + f.name.length;
      });
      var end = new DataView(new ArrayBuffer(22));
      end.setUint32(0, 0x06054b50, true);
      end.setUint16(8, files.length, true);
      end.setUint16(10, files.length, true);
      end.setUint32(12, directory_size, true);
      end.setUint32(16, offset, true);
      return new Blob(parts.concat(central, [new Uint8Array(end.buffer)]), { type: 'application/zip' });
    });
  }

  // The pack as a site, as `marvolan-pack publish` makes it: the page's files,
  // the pack beside them as the page's own, and the manifest named for it.
  // The release's files are asked for under its key, as the page asks.
  var site_files = ['index.js', 'index.wasm', 'index.data', 'index.data.js', 'recordings.js', 'packs.js', 'pack.js',
                    'pack.wasm', 'sw.js', 'icon-192.png', 'icon-512.png', 'copyright.txt'];
  var keyed = ['index.js', 'index.wasm', 'index.data', 'index.data.js', 'recordings.js', 'packs.js', 'pack.js', 'pack.wasm'];
  function attribute(text) {
    return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }
  function page_file(name) {
    var address = keyed.indexOf(name) >= 0 ? name + '?' + window.release : name;
    return fetch(address).then(function (r) {
      if (!r.ok) throw new Error('The page\'s file ' + name + ' could not be fetched (' + r.status + '): the site was not made.');
      return r.arrayBuffer();
    }, function () {
      throw new Error('The page\'s file ' + name + ' could not be fetched: the site was not made.');
    }).then(function (b) { return new Uint8Array(b); });
  }
  function save_site() {
    if (!shown) return;
    var name = shown.name, bytes = shown.bytes;
    var stem = name.replace(/(.)\.[^.]*$/, '$1');
    if (site_files.concat(['index.html', 'manifest.webmanifest']).indexOf(name) >= 0) {
      status(name + ' is the name of one of the page\'s own files: rename the pack to make a site of it.');
      return;
    }
    status('Making the site of ' + name + '…');
    Promise.all(['index.html', 'manifest.webmanifest'].concat(site_files).map(page_file)).then(function (got) {
      var text = new TextDecoder();
      var html = text.decode(got[0]).replace(/\n<meta name="marvolan-pack" content="[^"]*">/, '');
      var charset = '<meta charset="utf-8">', at = html.indexOf(charset);
      if (at < 0) throw new Error('This page\'s index.html is not the game\'s page: the site was not made.');
      at += charset.length;
      html = html.slice(0, at) + '\n<meta name="marvolan-pack" content="' + attribute(name) + '">' + html.slice(at);
      var manifest = JSON.parse(text.decode(got[1]));
      manifest.name = manifest.short_name = 'Marvolan: ' + stem;
      var encode = new TextEncoder();
      var entries = [{ name: 'index.html', bytes: encode.encode(html) },
                     { name: 'manifest.webmanifest', bytes: encode.encode(JSON.stringify(manifest, null, 2) + '\n') },
                     { name: name, bytes: bytes }];
      site_files.forEach(function (f, i) { entries.push({ name: f, bytes: got[i + 2] }); });
      return zip(entries);
    }).then(function (blob) {
      download(blob, stem + '.zip');
      status(name + ': saved as a site, ' + stem + '.zip: its files put on any web server play the pack.');
    }).catch(function (e) { status(e.message); });
  }
  function save_qse() {
    if (!shown) return;
    download(new Blob([shown.qse], { type: 'application/octet-stream' }), 'qse');
    status(shown.name + ': its question file saved as qse: put it in the game\'s folder in place of the one there.');
  }

  // Starts the game with the pack's question file and its own score table;
  // a screen reader reads its questions in its language (page.js).
  function play(qse, lang) {
    window.Module = window.Module || {};
    Module.marvolan_scores_key = 'marvolan/scores/' + hash_of(qse);
    Module.marvolan_lang = lang;
    Module.onRuntimeInitialized = function () { Module.FS.writeFile('/marvolan/qse', qse); };
    window.marvolan_start();
  }

  // A file the author gave the page: read it, then play it by its own link.
  function open_file(file) {
    status('Reading ' + file.name + '…');
    ['pack-play', 'pack-share', 'pack-save', 'pack-site', 'pack-link', 'pack-where'].forEach(function (id) { $(id).hidden = true; });
    $('pack-report').textContent = '';
    $('pack-findings').hidden = true;
    var name = file_name(file.name);
    file.arrayBuffer().then(function (b) {
      var bytes = new Uint8Array(b);
      return read(bytes, name).then(function (result) {
        show(bytes, name, result, {});
        if (result.code !== 0) return;
        $('pack-play').hidden = false;
        $('pack-play').onclick = function () { go_to(bytes, name); };
        $('pack-play').focus();
      });
    }).catch(function (e) { status(e.message); });
  }
  // The pack's own address, so that it plays again when the page is opened
  // again, offline too: its link, or for a large file a copy kept on this
  // device under an address of this page's, which the page's address names
  // as this device's only (#on-this-device=HASH/NAME), no link to share.
  function kept_address(which) { return new URL('packs/' + which, location.href).href; }
  function go_to(bytes, name) {
    fragment_link(bytes, name).then(function (link) {
      if (link.length <= fragment_limit) return link;
      var which = hash_of(bytes) + '/' + encodeURIComponent(name);
      return caches.open(kept).then(function (c) {
        return c.put(kept_address(which), new Response(bytes));
      }).then(function () { return page_address() + '#on-this-device=' + which; });
    }).then(function (link) {
      var same_page = link.split('#')[0] === location.href.split('#')[0];
      location.href = link;
      if (same_page) location.reload();  // a new fragment alone loads nothing
    }).catch(function (e) { status(e.message); });
  }

  // The pack the page was opened with (in its fragment, ?pack=URL or the
  // folder's own, see marvolan-pack publish): read it, show it, play it.
  function start() {
    var fragment = new URLSearchParams(location.hash.slice(1));
    var own = document.querySelector('meta[name="marvolan-pack"]');
    var asked = fragment.has('pack') ? { fragment: fragment }
              : fragment.has('on-this-device') ? { url: kept_address(fragment.get('on-this-device')
                                                   .replace(/\/(.*)$/, function (all, name) { return '/' + encodeURIComponent(name); })) }
              : { url: new URLSearchParams(location.search).get('pack') || own.content };
    var got;
    if (asked.fragment) {
      status('Reading the pack in this link…');
      var data = asked.fragment.get('pack') || '';
      got = through(new DecompressionStream('deflate-raw'), from_base64url(data)).then(function (bytes) {
        return { bytes: bytes, name: file_name(asked.fragment.get('name')), origin: {} };
      }, function () { throw new Error('This link\'s pack is damaged: the link may have been cut short.'); });
    } else {
      status('Fetching ' + asked.url + '…');
      // A copy kept on this device (see go_to) is no address to share.
      var address = new URL(asked.url, location.href).href;
      var copy = address.indexOf(new URL('packs/', location.href).href) === 0;
      got = fetch_pack(asked.url).then(function (bytes) {
        return { bytes: bytes, name: file_name(decodeURIComponent(new URL(address).pathname)),
                 origin: copy ? {} : { url: address } };
      });
    }
    got.then(function (p) {
      return read(p.bytes, p.name).then(function (result) {
        show(p.bytes, p.name, result, p.origin);
        if (result.code === 0) play(result.qse, result.lang);
      });
    }).catch(function (e) { status(e.message); });
  }

  $('pack-share').addEventListener('click', share);
  $('pack-save').addEventListener('click', save_qse);
  $('pack-site').addEventListener('click', save_site);
  $('pack-close').addEventListener('click', function () { panel.hidden = true; });
  $('pack-copy').addEventListener('click', function () {
    $('pack-url').select();
    if (navigator.clipboard) navigator.clipboard.writeText($('pack-url').value).catch(function () {});
  });
  $('pack-make').addEventListener('click', function () {
    var a = $('pack-address').value.trim();
    if (!a) return;
    $('pack-url').value = url_link(a);
    $('pack-link').hidden = false;
  });

  return { open_file: open_file, start: start };
})();
