// What every page of the suite does before its program starts. Opened as a
// file, a page cannot load its program (a browser fetches no WebAssembly
// from file://), so it says in plain words how to open it instead. Served,
// it registers the service worker that keeps the whole site for offline use.
'use strict';

(function () {
  if (location.protocol === 'file:') {
    const note = document.createElement('div');
    note.className = 'served-only';
    note.setAttribute('role', 'alert');
    const lines = [
      'This page has to be served by a web server: opened as a file, the browser does not load its program.',
      'Run "make web-run" in the source folder and open http://127.0.0.1:8000/, ' +
        'or serve this folder with any static web server.',
    ];
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      note.append(p);
    }
    document.body.prepend(note);
    return;
  }
  if ('serviceWorker' in navigator) {
    // After the page has loaded, so that caching the site never slows a
    // tool's start.
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline use unavailable: ' + e));
    });
  }
})();
