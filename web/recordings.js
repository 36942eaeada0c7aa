// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The recordings of the games played on this page: the last few kept in the
// tab, the latest saved as a file by its button, and on a class's link
// (?class=CODE) each one posted to the class server with the student's name,
// asked once and kept on the device. The server replays it and keeps the
// score only if the replay ends in it; what it says is shown in the note.
window.marvolan_recordings = (function () {
  'use strict';
  var most = 5;
  var kept = [];
  var results = [];  // the server's answers, for the page's tests
  var code = new URLSearchParams(location.search).get('class');
  if (code && !/^[A-Z0-9]{6}$/.test(code)) code = null;
  var meta = document.querySelector('meta[name=marvolan-server]');
  var server = meta ? meta.content.replace(/\/+$/, '') : '';
  var name_key = 'marvolan-student-name';
  var unsent_key = 'marvolan-unsent-' + code;

  function say(text) {
    var note = document.getElementById('note');
    if (note) note.textContent = text;
  }

  function student() {
    var name = '';
    try { name = localStorage.getItem(name_key) || ''; } catch (e) {}
    while (!name) {
      name = (window.prompt('Your name, for the class table:') || '').trim().slice(0, 40);
      if (!name) break;
      try { localStorage.setItem(name_key, name); } catch (e) {}
    }
    return name;
  }

  function unsent() {
    try { return JSON.parse(localStorage.getItem(unsent_key) || '[]'); } catch (e) { return []; }
  }
  function keep_unsent(list) {
    try { localStorage.setItem(unsent_key, JSON.stringify(list.slice(-most))); } catch (e) {}
  }

  // A game the network lost is sent again on the next load; one the server refused is not.
  function post(text) {
    var name = student();
    if (!name) return say('No name given: this game is not in the class table.');
    return fetch(server + '/api/classes/' + code + '/games?name=' + encodeURIComponent(name), {
      method: 'POST', body: text, headers: { 'Content-Type': 'text/plain' }
    }).then(function (r) {
      return r.json().then(function (j) {
        keep_unsent(unsent().filter(function (t) { return t !== text; }));
        results.push({ status: r.status, body: j });
        if (r.ok) say('Your game (' + j.score + ' points) is in the class table.');
        else say('The class table did not take this game: ' + (j.error || r.status));
      });
    }, function () {
      var list = unsent();
      if (list.indexOf(text) < 0) list.push(text);
      keep_unsent(list);
      results.push({ status: 0 });
      say('The class server cannot be reached: the game is sent when the page is next opened.');
    });
  }

  function add(text) {
    kept.push(text);
    if (kept.length > most) kept.shift();
    var button = document.getElementById('save-recording');
    if (button) button.hidden = false;
    if (code) post(text);
  }

  function save() {
    if (!kept.length) return;
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([kept[kept.length - 1]], { type: 'text/plain' }));
    a.download = 'marvolan-game.rec';
    document.body.appendChild(a);
    a.click();
    a.remove();
  }

  document.addEventListener('DOMContentLoaded', function () {
    var button = document.getElementById('save-recording');
    if (button) button.onclick = save;
  });
  if (document.readyState !== 'loading') {
    var button = document.getElementById('save-recording');
    if (button) button.onclick = save;
  }
  if (code) {
    student();
    unsent().forEach(post);
  }
  return { kept: kept, results: results, add: add, save: save };
})();
