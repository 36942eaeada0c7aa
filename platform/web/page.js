// The page side of the web back end (linked in front of the program): input
// events queued for pump(), the frame put on the canvas, the speaker as a
// WebAudio square wave, whole-number scaling and fullscreen, the score file's
// storage, and the end of the program.
Module.marvolan = (function () {
  'use strict';
  var width = 640, height = 480;
  var canvas = document.getElementById('canvas');
  var box = document.getElementById('screen');
  var note = document.getElementById('note');
  var context = canvas.getContext('2d', { alpha: false });

  // What the page's tests read; nothing in here steers the program.
  var stats = window.marvolan = {
    started_ms: null, first_frame_ms: null, frames: 0,
    sleeps: 0, tones: 0, hz: 0, audio: 'locked', exit_code: null, messages: []
  };

  // Input, waiting for the program's next pump(). [kind, a, b] as page_event() reads it.
  var events = [];
  var most_events = 256;
  var wake = null;
  function queue(e) {
    if (events.length < most_events) events.push(e);
    if (wake) wake();
  }

  function sleep(ms, wake_on_input) {
    ++stats.sleeps;
    return new Promise(function (resolve) {
      if (wake_on_input && events.length) return resolve();
      var timer = setTimeout(done, Math.ceil(ms));
      function done() {
        clearTimeout(timer);
        if (wake === done) wake = null;
        resolve();
      }
      if (wake_on_input) wake = done;
    });
  }

  // Keys as the BIOS gives them: [ascii, scan], ascii 0 for an extended key.
  var named = {
    Enter: [13, 28], Escape: [27, 1], Tab: [9, 15], Backspace: [8, 14],
    ArrowUp: [0, 72], ArrowDown: [0, 80], ArrowLeft: [0, 75], ArrowRight: [0, 77],
    Home: [0, 71], End: [0, 79], PageUp: [0, 73], PageDown: [0, 81], Insert: [0, 82], Delete: [0, 83],
    F11: [0, 133], F12: [0, 134]
  };
  for (var f = 1; f <= 10; ++f) named['F' + f] = [0, 58 + f];

  function bios_key(e) {
    if (named.hasOwnProperty(e.key)) return named[e.key];
    if (e.key.length === 1) {
      var c = e.key.charCodeAt(0);
      if (c >= 32 && c <= 126) return [c, 0];
    }
    return null;
  }

  function toggle_fullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else if (box.requestFullscreen) box.requestFullscreen().catch(function () {});
    canvas.focus();
  }

  canvas.addEventListener('keydown', function (e) {
    unlock_audio();
    if ((e.key === 'Enter' && e.altKey) || e.key === 'F11') {
      e.preventDefault();
      if (!e.repeat) toggle_fullscreen();
      return;
    }
    if (e.ctrlKey || e.metaKey) return;  // the browser's own Ctrl shortcuts stay
    e.preventDefault();
    if (e.altKey) return;
    var k = bios_key(e);
    if (k) queue([1, k[0], k[1]]);
  });

  // Mouse: presses counted per button, motion in mickeys (8 per 8 pixels
  // across, 16 per 8 pixels down), measured in game pixels.
  var rest_x = 0, rest_y = 0;
  canvas.addEventListener('pointerdown', function (e) {
    unlock_audio();
    canvas.focus();
    var button = e.button === 0 ? 0 : e.button === 2 ? 1 : e.button === 1 ? 2 : -1;
    if (button >= 0) queue([2, button, 0]);
  });
  canvas.addEventListener('mousedown', function (e) {
    if (e.button === 1) e.preventDefault();  // no autoscroll
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  box.addEventListener('pointerdown', function () { canvas.focus(); });  // a click beside the game too
  canvas.addEventListener('pointermove', function (e) {
    var scale = canvas.getBoundingClientRect().width / width;
    if (!(scale > 0)) return;
    rest_x += (e.movementX || 0) / scale;
    rest_y += (e.movementY || 0) / scale * 2;
    var dx = Math.trunc(rest_x), dy = Math.trunc(rest_y);
    if (!dx && !dy) return;
    rest_x -= dx;
    rest_y -= dy;
    var last = events[events.length - 1];
    if (last && last[0] === 3) {
      last[1] += dx;
      last[2] += dy;
    } else {
      queue([3, dx, dy]);
    }
  });

  // The frame: converted by the program, put on the canvas at most once an animation frame.
  var frame = 0, drawing = false;
  function present(rgba) {
    frame = rgba;
    if (!drawing) {
      drawing = true;
      requestAnimationFrame(draw);
    }
  }
  function draw() {
    drawing = false;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, frame, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (stats.first_frame_ms === null) {
      stats.first_frame_ms = performance.now();
      document.body.classList.add('running');
    }
    ++stats.frames;
  }

  // Scaled by whole device pixels when the window allows, letterboxed in black.
  function layout() {
    var w = box.clientWidth, h = box.clientHeight, dpr = window.devicePixelRatio || 1;
    var k = Math.floor(Math.min(w * dpr / width, h * dpr / height));
    var css = k >= 1 ? k / dpr : Math.min(w / width, h / height);
    canvas.style.width = width * css + 'px';
    canvas.style.height = height * css + 'px';
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(box);
  var fullscreen_button = document.getElementById('fullscreen');
  if (fullscreen_button) fullscreen_button.addEventListener('click', toggle_fullscreen);

  // The speaker: one square-wave oscillator, retuned at each change. Browsers
  // allow sound only after the first key or click.
  var audio = null, oscillator = null, gain = null, hz = 0, loudness = 0.06;
  function unlock_audio() {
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
      retune();
    }
    if (audio.state === 'suspended') audio.resume();
    stats.audio = audio.state;
  }
  function retune() {
    if (!audio) return;
    var t = audio.currentTime;
    if (hz > 0) oscillator.frequency.setValueAtTime(hz, t);
    gain.gain.setValueAtTime(hz > 0 ? loudness : 0, t);
  }
  function tone(f) {
    hz = f;
    stats.hz = f;
    ++stats.tones;
    retune();
  }

  // The score file's bytes, stored as a string of char codes 0..255.
  var storage_refused = false;
  function storage_get(key) {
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

  function say(line) {
    stats.messages.push(line);
    var p = document.createElement('div');
    p.textContent = line;
    note.appendChild(p);
  }

  function open() {
    stats.started_ms = stats.started_ms || performance.now();
    layout();
    canvas.focus();
  }

  Module.print = function (line) { console.log(line.replace(/\x1b\[[0-9;]*[A-Za-z]/g, '')); };
  Module.printErr = function (line) {
    console.error(line);
    say(line);
  };
  Module.stdin = function () { return null; };  // "press any key" on the console ends at once
  Module.onExit = function (code) {
    stats.exit_code = code;
    document.body.classList.add('ended');
    wake = null;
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
    document.body.classList.add('ended');
  };

  return { events: events, sleep: sleep, present: present, tone: tone, open: open,
           storage_get: storage_get, storage_set: storage_set };
})();
