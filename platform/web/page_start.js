// What every page of the suite does before its program starts. Opened as a
// file, a page cannot load its program (a browser fetches no WebAssembly
// from file://), so it says in plain words how to open it instead. Served,
// it registers the service worker that keeps the whole site for offline
// use, once the program is up.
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
  if (!('serviceWorker' in navigator)) return;
  // Only once the program waits for the user's input (the page's
  // "interactive" mark) and the browser is idle, so that caching the site
  // never slows a tool's start; a page whose program never gets there
  // registers a while after it has loaded.
  let registered = false;
  function register() {
    if (registered) return;
    registered = true;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline use unavailable: ' + e));
  }
  const whenIdle = (f) => (window.requestIdleCallback ? requestIdleCallback(f, { timeout: 2000 }) : setTimeout(f, 100));
  new PerformanceObserver((entries, observer) => {
    if (!entries.getEntriesByName('interactive').length) return;
    observer.disconnect();
    whenIdle(register);
  }).observe({ type: 'mark', buffered: true });
  window.addEventListener('load', () => setTimeout(register, 10000));
})();
