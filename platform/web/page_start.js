// What every page of the suite does before its program starts. Opened as a
// file, a page cannot load its program (a browser fetches no WebAssembly
// from file://), so it says in plain words how to open it instead. Served,
// it registers the service worker that keeps the whole site for offline
// use, once the program is up; other work that can wait until then waits
// with it (afterInteractive).
'use strict';

var OrrerixStart = (function () {
  // What the page does once its program first waits for the user's input
  // (the page is then interactive: the mark the benchmark reads), work that
  // neither the first look at the dialog nor the first keystroke needs. It
  // runs in tasks of low priority, after the page has drawn; on a page
  // whose program never gets that far, a while after the page has loaded.
  let interactive = false;
  let started = false;
  const waiting = [];
  const later = (f) => (window.scheduler && scheduler.postTask ? scheduler.postTask(f, { priority: 'background' })
                                                                : setTimeout(f));
  function startWaiting() {
    if (started) return;
    started = true;
    for (const f of waiting.splice(0)) later(f);
  }
  function becameInteractive() {
    if (interactive) return;
    interactive = true;
    performance.mark('interactive');
    startWaiting();
  }
  const afterInteractive = (f) => (started ? later(f) : waiting.push(f));
  window.addEventListener('load', () => setTimeout(startWaiting, 10000));

  // The colour switch, and the colours following the browser and the
  // other pages (colour_scheme.js).
  afterInteractive(OrrerixScheme.follow);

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
    startWaiting();
  } else if ('serviceWorker' in navigator) {
    // Once the program is up, so that caching the site never slows a tool's
    // start.
    afterInteractive(() => navigator.serviceWorker.register('sw.js')
      .catch((e) => console.warn('offline use unavailable: ' + e)));
  }

  return { becameInteractive, afterInteractive };
})();
