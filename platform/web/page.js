// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The page side of the web back end (linked in front of the program): input
// events queued for pump() from keys, mouse, taps and gamepads; the frame put
// on the canvas, scaled sharp to any window; the speaker as a WebAudio square
// wave that sleeps in silence; a clock that stands still while the page is
// hidden; the score file's storage; and the end of the program.
Module.marvolan = (function () {
  'use strict';
  var width = 640, height = 480;
  var canvas = document.getElementById('canvas');
  var box = document.getElementById('screen');
  var note = document.getElementById('note');
  var typing = document.getElementById('typing');
  var context = canvas.getContext('2d', { alpha: false });
  // The frame as the program made it, one canvas pixel a game pixel.
  var frame_canvas = document.createElement('canvas');
  frame_canvas.width = width;
  frame_canvas.height = height;
  var frame_context = frame_canvas.getContext('2d', { alpha: false, willReadFrequently: true });

  // What the page's tests read; nothing in here steers the program.
  var stats = window.marvolan = {
    started_ms: null, first_frame_ms: null, frames: 0, frame: frame_canvas,
    sleeps: 0, tones: 0, hz: 0, audio: 'locked', audio_suspends: 0, exit_code: null, messages: [],
    view: { screen: 0, entry: 0, entries: 0 }, taps: 0, drawn: 0, told: []
  };
  var ended = false;

  // The game's clock: the page's monotonic clock less the time spent hidden.
  var hidden_total = 0, hidden_since = document.hidden ? performance.now() : null;
  function now() {
    var t = performance.now();
    return t - hidden_total - (hidden_since === null ? 0 : t - hidden_since);
  }

  // Input, waiting for the program's next pump(): [kind, a, b, ...] as
  // page_event() reads it, `at` the game's clock when it came.
  var events = [];
  var most_events = 256;
  var wake = null;
  function queue(e) {
    if (ended) return;
    e.at = now();
    if (events.length < most_events) events.push(e);
    if (wake) wake();
  }

  // One sleep at a time: the program waits for it. While the page is hidden
  // no timer runs; the sleep ends when the game's clock, shown again, gets there.
  var sleeper = null;
  function sleep(ms, wake_on_input) {
    ++stats.sleeps;
    return new Promise(function (resolve) {
      if (wake_on_input && events.length) return resolve();
      var until = now() + ms, timer = 0;
      function arm() {
        clearTimeout(timer);
        timer = document.hidden ? 0 : setTimeout(check, Math.max(0, Math.ceil(until - now())));
      }
      function check() {
        if (document.hidden) return;
        if (now() >= until) done();
        else arm();
      }
      function done() {
        clearTimeout(timer);
        if (wake === done) wake = null;
        sleeper = null;
        resolve();
      }
      sleeper = { arm: arm };
      if (wake_on_input) wake = done;
      arm();
    });
  }

  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      if (hidden_since === null) hidden_since = performance.now();
      silence_now();
    } else {
      if (hidden_since !== null) hidden_total += performance.now() - hidden_since;
      hidden_since = null;
      retune();
      pads_shown();
    }
    if (sleeper) sleeper.arm();
  });

  // Keys as the BIOS gives them: [ascii, scan], ascii 0 for an extended key.
  // The named keys come from the program's own table once it runs; a key not
  // in it that is one printable character is that character.
  var named = null;
  function bios_key(name) {
    if (!named) {
      if (typeof Module._marvolan_key_table !== 'function') return null;
      named = JSON.parse(UTF8ToString(Module._marvolan_key_table()));
    }
    if (named.hasOwnProperty(name)) return named[name];
    if (name.length === 1) {
      var c = name.charCodeAt(0);
      if (c >= 32 && c <= 126) return [c, 0];
    }
    return null;
  }
  function press(name) {
    var k = bios_key(name);
    if (k) queue([1, k[0], k[1]]);
  }

  function toggle_fullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else if (box.requestFullscreen) box.requestFullscreen().catch(function () {});
    focus_game();
  }

  // The game has the keyboard while the focus is on it (or on nothing); the
  // device's keyboard types into its own field, which sends its letters on.
  // Tab and Shift+Tab move on to the page's controls, which keep their keys.
  function focus_game() {
    if (document.activeElement !== typing) canvas.focus({ preventScroll: true });
  }
  function game_has_keys() {
    var a = document.activeElement;
    return !a || a === document.body || a === canvas || a === typing;
  }
  window.addEventListener('keydown', function (e) {
    if (ended) return;
    unlock_audio();
    if ((e.key === 'Enter' && e.altKey) || e.key === 'F11') {
      e.preventDefault();
      if (!e.repeat) toggle_fullscreen();
      return;
    }
    if (e.ctrlKey || e.metaKey) return;  // the browser's own Ctrl shortcuts stay
    if (e.key === 'Tab' || !game_has_keys()) return;
    if (e.key === 'Unidentified' || e.key === 'Process') return;  // a device keyboard: see 'input'
    e.preventDefault();
    if (!e.altKey) press(e.key);
    if (e.key === 'Enter' && document.activeElement === typing) typing.blur();
  });
  typing.addEventListener('input', function () {
    for (var i = 0; i < typing.value.length; ++i) press(typing.value[i]);
    typing.value = '';
  });
  typing.addEventListener('blur', function () { document.body.classList.remove('typing'); });
  function open_device_keyboard() {
    document.body.classList.add('typing');
    typing.focus({ preventScroll: true });
  }

  // The page's controls keep the focus where it was.
  Array.prototype.forEach.call(document.querySelectorAll('button'), function (b) {
    b.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    b.addEventListener('mousedown', function (e) { e.preventDefault(); });
  });
  // A press of the mouse or a tap gives the game the keys back; a control
  // worked from the keyboard keeps the focus.
  document.addEventListener('click', function (e) {
    if (e.target !== typing && e.detail > 0) focus_game();
  });
  function on(id, what) {
    var b = document.getElementById(id);
    if (b) b.addEventListener('click', function () {
      unlock_audio();
      what();
    });
  }
  on('fullscreen', toggle_fullscreen);
  on('back', function () { press('Escape'); });
  on('ok', function () { press('Enter'); });
  on('keys', open_device_keyboard);

  // Touch: a tap goes to the program as a point on the game's screen, with
  // the frame it was made on and what a tap did there, so that the program
  // judges it against that screen, never a later one. A tap on the game busy
  // writing is dropped here; on the initials screen it opens the device's
  // keyboard instead. A touch that moves, or that a second finger joins, is
  // no tap.
  var initials_screen = 5, busy_screen = 1, tap_slop_px = 10;
  var shown = { serial: 0, view: 0 }, next_view = 0;
  var touches = {}, touch = null;
  function game_point(e) {
    var r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * width / r.width), Math.floor((e.clientY - r.top) * height / r.height)];
  }
  function view(packed) { next_view = packed; }
  function show_view(packed) {
    var was = shown.view;
    shown.view = packed;
    stats.view = { screen: packed & 255, entry: (packed >> 8) & 255, entries: packed >> 16 };
    document.body.classList.toggle('initials', stats.view.screen === initials_screen);
    // Busy writing, the screen's words wait; busy judging, they are written whole.
    var busy = stats.view.screen === busy_screen;
    // The timer only while the hand waits at the answers (the game may be left there).
    if (timer && stats.view.screen !== answers_screen) timer.hidden = true;
    if (!busy || judged) tell(packed !== was && !busy ? beside_hand(stats.view) : null, true);
    else if (news.length) tell(null, false);
  }

  // For a screen reader, in a live region: the words each frame adds to the
  // screen (the question, the answers, the score, a menu), what the hand is
  // beside when it moves, and what the game shows only as pictures, which
  // the program tells as it happens (game()): the answer chosen and whether
  // it was right, the lives, the time allowed. The program hands over the
  // screen's words, each [x, y, right, text, pack], with the frame they are
  // on; pack 1 marks the pack's own words, read in the pack's language
  // (Module.marvolan_lang, from packs.js; the game's own questions and words
  // are English). While the game writes, the words wait until it is done.
  var told = document.getElementById('told'), timer = document.getElementById('time-left');
  var words = [], next_words = null, words_told = [];
  var menu_screen = 2, go_screen = 3, answers_screen = 4, pass_entry = 5;
  var pack_lang = typeof Module.marvolan_lang === 'string' ? Module.marvolan_lang : 'en';
  function text(json) {
    next_words = JSON.parse(json);
    request_draw();
  }
  function take_words() {
    if (!next_words) return;
    words = next_words;
    next_words = null;
  }
  function said(text, lang) { return { text: text, lang: lang || 'en' }; }
  function phrase(w) { return said(w[3], w[4] ? pack_lang : 'en'); }
  function new_words() {
    var old = words_told;
    if (words === old) return [];
    words_told = words;
    var seen = {};
    return words.filter(function (w) {
      if (seen[w[3]] || old.some(function (o) { return o[0] === w[0] && o[1] === w[1] && o[3] === w[3]; })) return false;
      return (seen[w[3]] = true);
    }).map(function (w) { return [phrase(w)]; });
  }
  // The question on the screen and its answers from the top, the pack's words.
  var asked = null;
  function take_asked() {
    var own = words.filter(function (w) { return w[4]; }).sort(function (a, b) { return a[1] - b[1]; });
    if (own.length === 5) asked = { question: own[0], answers: own.slice(1) };
  }
  // What the game tells: a judgement, told first once the answer is scored
  // (the score's words and the lives with it), and other news, told after
  // the frame's words.
  var judgement = null, news = [], judged = false, scoring = false, lives_told = -1;
  var passed = 1, correct = 2, wrong = 3, timed_out = 4;
  function seconds(n) { return n + (n === 1 ? ' second' : ' seconds'); }
  function game(kind, a, b, c) {
    if (kind !== 2) request_draw();
    if (kind === 1) {
      news.push([said(seconds(a) + ' to answer')]);
    } else if (kind === 2) {
      if (timer) {
        timer.textContent = seconds(a) + ' left';
        timer.hidden = false;
      }
    } else if (kind === 3) {
      if (timer) timer.hidden = true;
      var answer = function (place) { return asked && asked.answers[place - 1] ? phrase(asked.answers[place - 1]) : null; };
      var chosen = answer(a), right = answer(c);
      var is_right = right ? [said('the right answer is '), right] : [];
      if (b === passed) judgement = [said('Passed')];
      else if (b === correct) judgement = chosen ? [said('You chose '), chosen, said(': right')] : [said('Right')];
      else if (b === wrong) judgement = (chosen ? [said('You chose '), chosen, said(': wrong, ')] : [said('Wrong, ')]).concat(is_right);
      else if (b === timed_out) judgement = [said('Time is up' + (right ? ': ' : ''))].concat(is_right);
      asked = null;
      judged = judgement !== null;  // none when the game was left
      scoring = judged && b !== passed;
    } else if (kind === 4) {
      // At a stage's start, and when a turn has lost one.
      if (!scoring || b !== lives_told) news.push([said(b === 1 ? '1 life left' : b + ' lives left')]);
      lives_told = b;
      scoring = false;
    }
  }
  // The entry of the column the hand points into: the words of one left edge
  // (or right edge, or middle), as many as the column has entries or the
  // most, top to bottom. The go and pass buttons are pictures: their names.
  function beside_hand(v) {
    if (v.screen === go_screen) return said('Go');
    if (v.screen === answers_screen && v.entry === pass_entry) return said('Pass');
    if ((v.screen !== menu_screen && v.screen !== answers_screen) || !v.entry) return null;
    var best = null;
    [function (w) { return w[0]; }, function (w) { return w[2]; }, function (w) { return Math.round((w[0] + w[2]) / 2); }]
      .forEach(function (edge) {
      var columns = {};
      words.forEach(function (w) { (columns[edge(w)] = columns[edge(w)] || []).push(w); });
      for (var x in columns) {
        var c = columns[x];
        if (c.length <= v.entries && (!best || c.length > best.length)) best = c;
      }
    });
    if (!best || best.length < 2) return null;
    best.sort(function (a, b) { return a[1] - b[1]; });
    return v.entry <= best.length ? phrase(best[v.entry - 1]) : null;
  }
  // Tells what is new, each item its own sentence; the screen's words only
  // once the game has done writing them (or judging, when it writes at once).
  var last_told = '';
  function tell(hand, words_too) {
    if (scoring) return;
    if (words_too && words !== words_told) take_asked();
    var items = (judgement ? [judgement] : []).concat(words_too ? new_words() : [], news, hand ? [[hand]] : []);
    if (judgement) judged = false;
    judgement = null;
    news = [];
    if (!items.length) return;
    var plain = items.map(function (i) { return i.map(function (p) { return p.text; }).join(''); }).join('. ');
    // The same words again are still news: a no-break space tells them apart.
    var again = plain === last_told.replace(/\u00a0$/, '') && last_told.slice(-1) !== '\u00a0';
    last_told = again ? plain + '\u00a0' : plain;
    if (told) {
      var parts = [];
      items.forEach(function (item, i) {
        if (i) parts.push(said('. '));
        parts.push.apply(parts, item);
      });
      if (again) parts.push(said('\u00a0'));
      told.replaceChildren.apply(told, parts.map(function (p) {
        var span = document.createElement('span');
        span.lang = p.lang;
        span.textContent = p.text;
        return span;
      }));
    }
    stats.told.push(last_told);
    if (stats.told.length > 50) stats.told.shift();
  }
  // No mouse events made up from the touch: their press would take the focus back.
  canvas.addEventListener('touchend', function (e) { if (e.cancelable) e.preventDefault(); });
  canvas.addEventListener('pointerdown', function (e) {
    if (e.pointerType === 'mouse') return;
    touches[e.pointerId] = true;
    if (Object.keys(touches).length > 1) touch = null;
    else touch = { id: e.pointerId, x: e.clientX, y: e.clientY, serial: shown.serial, view: shown.view };
  });
  canvas.addEventListener('pointermove', function (e) {
    if (touch && e.pointerId === touch.id &&
        Math.abs(e.clientX - touch.x) + Math.abs(e.clientY - touch.y) > tap_slop_px) touch = null;
  });
  canvas.addEventListener('pointercancel', function (e) {
    delete touches[e.pointerId];
    touch = null;
  });
  canvas.addEventListener('pointerup', function (e) {
    if (e.pointerType === 'mouse') return;
    delete touches[e.pointerId];
    var t = touch;
    if (!t || t.id !== e.pointerId) return;
    touch = null;
    unlock_audio();
    ++stats.taps;
    if ((t.view & 255) === initials_screen) return open_device_keyboard();
    if ((t.view & 255) === busy_screen || shown.view !== t.view) return;
    var p = game_point(e);
    if (p[0] >= 0 && p[0] < width && p[1] >= 0 && p[1] < height) queue([4, p[0], p[1], t.serial, t.view]);
  });

  // Mouse: presses counted per button, motion in mickeys by the program's
  // own rule, from the page's pixels through the canvas's scale.
  canvas.addEventListener('pointerdown', function (e) {
    if (e.pointerType !== 'mouse') return;
    unlock_audio();
    focus_game();
    var button = e.button === 0 ? 0 : e.button === 2 ? 1 : e.button === 1 ? 2 : -1;
    if (button >= 0) queue([2, button, 0]);
  });
  canvas.addEventListener('mousedown', function (e) {
    if (e.button === 1) e.preventDefault();  // no autoscroll
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerType !== 'mouse' || typeof Module._marvolan_mickeys !== 'function') return;
    var shown = Math.round(canvas.getBoundingClientRect().width);
    if (!(shown > 0)) return;
    var r = Module._marvolan_mickeys(Math.round(e.movementX || 0), Math.round(e.movementY || 0),
                                     width, shown, width, shown);
    var dx = (r << 16) >> 16, dy = r >> 16;
    if (!dx && !dy) return;
    var last = events[events.length - 1];
    if (last && last[0] === 3) {
      last[1] += dx;
      last[2] += dy;
    } else {
      queue([3, dx, dy]);
    }
  });

  // Gamepads in the standard mapping: the pad and the left stick are the
  // arrows, A and Start Return, B Escape. Read 20 times a second while one is
  // connected and the page is shown; a held direction repeats. The browser
  // polls its devices all the while a page listens for pads (as costly as the
  // menu itself), so the page listens all the time only once a pad has been
  // found in this browser; until then it looks for one every 2 s, listening
  // a fifth of a second each time, and when it is shown again or gets the
  // focus. A pad the browser knows already answers at the next look; a new
  // one has the browser's own rule: a button held while it polls.
  var pad_buttons = { 0: 'Enter', 9: 'Enter', 1: 'Escape', 12: 'ArrowUp', 13: 'ArrowDown', 14: 'ArrowLeft', 15: 'ArrowRight' };
  var pad_held = {}, pad_timer = 0, pad_ms = 50, first_repeat_ms = 400, repeat_ms = 200;
  var pads_key = 'marvolan/gamepad', pads_connected = 0, pads_always = false;
  var look_every_ms = 2000, look_for_ms = 200, look_timer = 0, looking = false;
  stats.pads_listening = false;
  stats.pads_listened_ms = 0;  // and since when, while it listens
  stats.pads_listening_since = 0;
  function pad_state(pad) {
    var held = {};
    for (var b in pad_buttons)
      if (pad.buttons[b] && pad.buttons[b].pressed) held[pad_buttons[b]] = true;
    var ax = pad.axes[0] || 0, ay = pad.axes[1] || 0;
    if (ay < -0.5) held.ArrowUp = true;
    if (ay > 0.5) held.ArrowDown = true;
    if (ax < -0.5) held.ArrowLeft = true;
    if (ax > 0.5) held.ArrowRight = true;
    return held;
  }
  function connected_pads() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [], found = [];
    for (var i = 0; i < pads.length; ++i) if (pads[i] && pads[i].connected) found.push(pads[i]);
    return found;
  }
  function poll_gamepads() {
    clearTimeout(pad_timer);
    pad_timer = 0;
    if (document.hidden || ended || !pads_connected) return;
    var pads = connected_pads(), t = performance.now(), held = {};
    for (var i = 0; i < pads.length; ++i) {
      var s = pad_state(pads[i]);
      for (var k in s) held[k] = true;
    }
    for (var name in held) {
      var h = pad_held[name];
      if (!h) pad_held[name] = { next: t + first_repeat_ms };
      else if (t >= h.next && name.indexOf('Arrow') === 0) h.next = t + repeat_ms;
      else continue;
      unlock_audio();
      press(name);
    }
    for (var old in pad_held) if (!held[old]) delete pad_held[old];
    if (pads.length) pad_timer = setTimeout(poll_gamepads, pad_ms);
    else pads_connected = 0;
  }
  function pad_connected() {
    pads_connected = Math.max(pads_connected, 1);
    if (!pads_always) {
      pads_always = true;
      try { window.localStorage.setItem(pads_key, '1'); } catch (e) {}
      stop_looking();
      pads_listen(true);
    }
    poll_gamepads();
  }
  function pad_disconnected() {
    pads_connected = connected_pads().length;
    if (!pads_connected) pad_held = {};
  }
  function pads_listen(on) {
    if (on === stats.pads_listening || (on && ended)) return;
    stats.pads_listening = on;
    var t = performance.now();
    if (on) stats.pads_listening_since = t;
    else stats.pads_listened_ms += t - stats.pads_listening_since;
    (on ? window.addEventListener : window.removeEventListener)('gamepadconnected', pad_connected);
    (on ? window.addEventListener : window.removeEventListener)('gamepaddisconnected', pad_disconnected);
  }
  function pads_known() {
    try { return window.localStorage.getItem(pads_key) === '1'; } catch (e) { return false; }
  }
  // A look: the browser polls while the page listens; at its end the page
  // reads what the browser found and stops listening, which stops the polling.
  function stop_looking() {
    clearTimeout(look_timer);
    look_timer = 0;
    looking = false;
  }
  function look_for_pads() {
    stop_looking();
    if (pads_always || ended) return;
    if (document.hidden) return;  // looked for again when shown
    looking = true;
    pads_listen(true);
    look_timer = setTimeout(function () {
      looking = false;
      if (connected_pads().length) return pad_connected();
      pads_listen(false);
      if (!document.hidden) look_timer = setTimeout(look_for_pads, look_every_ms - look_for_ms);
    }, look_for_ms);
  }
  function pads_shown() {
    if (pads_always) return poll_gamepads();
    if (!looking) look_for_pads();
  }
  window.addEventListener('focus', pads_shown);
  if (pads_known()) pad_connected();
  else look_for_pads();

  // The frame: converted by the program, which names the box that changed;
  // that box is put on the canvas at most once an animation frame, scaled up
  // by a whole number into the canvas; the page then scales the canvas
  // smoothly by what is left to fill its box.
  var frame = 0, drawing = false, scale = 1, changed = null;
  function present(rgba, x0, y0, x1, y1, serial) {
    frame = rgba;
    shown.next_serial = serial;
    if (!changed) changed = { x0: x0, y0: y0, x1: x1, y1: y1 };
    else changed = { x0: Math.min(changed.x0, x0), y0: Math.min(changed.y0, y0),
                     x1: Math.max(changed.x1, x1), y1: Math.max(changed.y1, y1) };
    request_draw();
  }
  // Words or news with no change of pixels are told at the next animation frame too.
  function request_draw() {
    if (drawing) return;
    drawing = true;
    requestAnimationFrame(draw);
  }
  function paint(x, y, w, h) {
    context.imageSmoothingEnabled = false;
    context.drawImage(frame_canvas, x, y, w, h, x * scale, y * scale, w * scale, h * scale);
  }
  function draw() {
    drawing = false;
    take_words();
    show_view(next_view);
    if (!frame || !changed) return;
    var c = changed, w = c.x1 - c.x0 + 1, h = c.y1 - c.y0 + 1;
    changed = null;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, frame, width * height * 4);
    frame_context.putImageData(new ImageData(pixels, width, height), 0, 0, c.x0, c.y0, w, h);
    paint(c.x0, c.y0, w, h);
    shown.serial = shown.next_serial;
    if (stats.first_frame_ms === null) {
      stats.first_frame_ms = performance.now();
      document.body.classList.add('running');
    }
    ++stats.frames;
    stats.drawn += w * h;
  }

  // The largest 4:3 box the page leaves the game, in whole device pixels,
  // its size and its place whole in CSS layout units too (1/64 px), so that
  // no edge falls between device pixels at any ratio. The canvas holds the
  // frame at the next whole multiple of that box (at least 1), which the
  // browser scales down: sharper than a smaller multiple scaled up.
  var layout_unit = 64, least_shrink = 0.75;
  function whole(css) { return Math.abs(css * layout_unit - Math.round(css * layout_unit)) < 1e-6; }
  function layout() {
    var dpr = window.devicePixelRatio || 1;
    var w = box.clientWidth * dpr, h = box.clientHeight * dpr;
    var m = Math.floor(Math.min(w / 4, h / 3) + 1e-6), tries = 0;
    while (m > 0 && tries++ < 256 && !(whole(4 * m / dpr) && whole(3 * m / dpr))) --m;
    if (!(m > 0)) return;
    var dw = 4 * m, dh = 3 * m;
    // Centred, rounded down to a device pixel that is a whole layout unit.
    var at = function (room, size) {
      for (var d = Math.floor((room - size) / 2); d > 0; --d) if (whole(d / dpr)) return d / dpr;
      return 0;
    };
    // The browser scales down by area only while it halves no pixel: past
    // that the multiple below, scaled up, follows the frame more closely.
    var k = Math.max(1, Math.ceil(dw / width - 1e-9));
    if (k > 1 && dw / (width * k) < least_shrink) --k;
    canvas.style.width = dw / dpr + 'px';
    canvas.style.height = dh / dpr + 'px';
    canvas.style.marginLeft = at(w, dw) + 'px';
    canvas.style.marginTop = portrait.matches ? '0' : at(h, dh) + 'px';
    if (k !== scale || canvas.width !== width * k) {
      scale = k;
      canvas.width = width * k;
      canvas.height = height * k;
      if (frame) paint(0, 0, width, height);
    }
  }
  var portrait = window.matchMedia('(orientation: portrait)');
  if (portrait.addEventListener) portrait.addEventListener('change', layout);
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(box);
  // The speaker: one square-wave oscillator, retuned at each change. Browsers
  // allow sound only after the first key or click. After a short silence the
  // audio context is suspended, so an idle page costs the audio thread nothing.
  var audio = null, oscillator = null, gain = null, hz = 0, loudness = 0.06;
  var rest_timer = 0, rest_after_ms = 1000;
  function unlock_audio() {
    if (ended) return;
    if (!audio) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      gain = audio.createGain();
      gain.gain.value = 0;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      audio.onstatechange = function () { stats.audio = audio.state; };
      stats.audio = audio.state;
      // Made in the key's or tap's own event, as some browsers require, and put to rest at once when silent.
      if (hz > 0) retune();
      else {
        ++stats.audio_suspends;
        audio.suspend();
      }
      return;
    }
    if (audio.state === 'suspended' && hz > 0 && !document.hidden) audio.resume();
  }
  function silence_now() {
    clearTimeout(rest_timer);
    rest_timer = 0;
    if (!audio) return;
    gain.gain.setValueAtTime(0, audio.currentTime);
    if (audio.state === 'running') {
      ++stats.audio_suspends;
      audio.suspend();
    }
  }
  function rest_soon() {
    clearTimeout(rest_timer);
    rest_timer = setTimeout(silence_now, rest_after_ms);
  }
  function retune() {
    if (!audio || document.hidden) return;
    var t = audio.currentTime;
    if (hz > 0) {
      clearTimeout(rest_timer);
      rest_timer = 0;
      oscillator.frequency.setValueAtTime(hz, t);
      gain.gain.setValueAtTime(loudness, t);
      if (audio.state === 'suspended') audio.resume();
    } else {
      gain.gain.setValueAtTime(0, t);
      rest_soon();
    }
  }
  function tone(f) {
    hz = f;
    stats.hz = f;
    ++stats.tones;
    retune();
  }

  // The score file's bytes, stored as a string of char codes 0..255.
  // A question pack's table has a key of its own (web/packs.js).
  var storage_refused = false, storage_key = Module.marvolan_scores_key || 'marvolan/scores', storage_changed = false;
  function stored_as(key) { return key === 'marvolan/scores' ? storage_key : key; }
  function storage_get(key) {
    key = stored_as(key);
    var s = null;
    try { s = window.localStorage.getItem(key); } catch (e) { return null; }
    if (s === null) return null;
    var bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) {
      var c = s.charCodeAt(i);
      if (c > 255) return new TextEncoder().encode(s);  // edited by hand: take its text
      bytes[i] = c;
    }
    return bytes;
  }
  function storage_set(key, bytes) {
    key = stored_as(key);
    var s = '';
    for (var i = 0; i < bytes.length; i += 4096)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    try {
      window.localStorage.setItem(key, s);
      return true;
    } catch (e) {
      if (!storage_refused) say('The score table cannot be stored in this browser: ' + e.message);
      storage_refused = true;
      return false;
    }
  }
  // Another tab of the page stored a table: the program takes it at its next pump().
  window.addEventListener('storage', function (e) {
    if (e.key === storage_key || e.key === null) {
      storage_changed = true;
      if (wake) wake();  // a program asleep until input takes it now
    }
  });
  function take_storage_change() {
    var changed = storage_changed;
    storage_changed = false;
    return changed;
  }
  // The table's lock, held from storage_lock() until storage_unlock().
  var release_lock = null;
  function storage_lock() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(function (granted) {
      navigator.locks.request(storage_key, function () {
        return new Promise(function (release) {
          release_lock = release;
          granted();
        });
      });
    });
  }
  function storage_unlock() {
    if (release_lock) release_lock();
    release_lock = null;
  }

  function say(line) {
    stats.messages.push(line);
    var p = document.createElement('div');
    p.textContent = line;
    note.appendChild(p);
  }

  function open() {
    stats.started_ms = stats.started_ms || performance.now();
    layout();
    focus_game();
  }

  Module.print = function (line) { console.log(line.replace(/\x1b\[[0-9;]*[A-Za-z]/g, '')); };
  Module.printErr = function (line) {
    console.error(line);
    say(line);
  };
  Module.stdin = function () { return null; };  // "press any key" on the console ends at once
  function end() {
    ended = true;
    events.length = 0;
    wake = null;
    silence_now();
    clearTimeout(pad_timer);
    stop_looking();
    pads_listen(false);
    pads_connected = 0;
    document.body.classList.add('ended');
  }
  Module.onExit = function (code) {
    stats.exit_code = code;
    end();
  };
  // exit() unwinds the program by throwing; that is its normal end, not an
  // error. Anything else thrown before the first frame (a missing data file)
  // is told on the page, which would otherwise just say it is loading.
  var thrown = function (e, what) {
    if (what && what.name === 'ExitStatus') e.preventDefault();
    else if (stats.first_frame_ms === null) say('The page could not start: ' + (what && what.message || what));
  };
  window.addEventListener('error', function (e) { thrown(e, e.error || e.message); });
  window.addEventListener('unhandledrejection', function (e) { thrown(e, e.reason); });
  Module.onAbort = function (what) {
    stats.exit_code = -1;
    say('The program stopped: ' + what);
    end();
  };

  // A finished game's recording, for web/recordings.js to keep, save or post.
  function recording(text) {
    if (window.marvolan_recordings) window.marvolan_recordings.add(text);
  }

  return { events: events, sleep: sleep, now: now, present: present, tone: tone, open: open, view: view, text: text, game: game,
           recording: recording,
           storage_get: storage_get, storage_set: storage_set, take_storage_change: take_storage_change,
           storage_lock: storage_lock, storage_unlock: storage_unlock };
})();
