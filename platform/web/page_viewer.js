// The downloaders' images and the shell's "open": loading an image within
// the desktop's time limits, and the image viewer that shows it.
'use strict';

(function (P) {
  const { IMAGE, SHELL } = OrrerixCodes;

  const images = new Map();  // file name -> address of the image loaded for it

  // The shell's "open": a program of the suite ("Calculators\X.exe") opens
  // its page in a new window, a loaded image shows in the viewer, any other
  // file of the site opens as itself. Above 32 is success.
  function shellOpen(file) {
    const path = file.replace(/\\/g, '/');
    const name = path.slice(path.lastIndexOf('/') + 1);
    if (images.has(name)) {
      showImage(name, images.get(name));
      return SHELL.opened;
    }
    const exe = /^(.+)\.exe$/i.exec(name);
    const address = exe ? (P.lowerAscii(exe[1]) === 'skydeck' ? 'index.html' : exe[1] + '.html')
      : path.split('/').map(encodeURIComponent).join('/');
    if (!address || address.startsWith('/')) return SHELL.fileNotFound;
    const opened = window.open(address, '_blank');
    return opened ? SHELL.opened : SHELL.accessDenied;
  }

  // Loads the image at `url` within the desktop's limits: the server answers
  // within `connectMs` and the image is there within `totalMs`; an IMAGE
  // code says how it ended, and a shown image is kept under `file`. The
  // request without a reply to read comes first: it tells a server that
  // answered (with no image, perhaps) from none reached, which a page's
  // image alone cannot; a browser without a network says so.
  function loadImage(url, file, connectMs, totalMs) {
    const offline = () => navigator.onLine === false;
    if (offline()) return Promise.resolve(IMAGE.noNetwork);
    return new Promise((resolve) => {
      const img = new Image();
      const request = new AbortController();
      let answered = false, done = false;
      const timers = [
        setTimeout(() => { if (!answered) finish(IMAGE.timedOut); }, connectMs),
        setTimeout(() => finish(IMAGE.timedOut), totalMs),
      ];
      function finish(result) {
        if (done) return;
        done = true;
        timers.forEach(clearTimeout);
        request.abort();
        img.onload = img.onerror = null;
        if (result === IMAGE.shown) images.set(file, url);
        else img.removeAttribute('src');
        resolve(result);
      }
      fetch(url, { mode: 'no-cors', cache: 'no-store', credentials: 'omit', signal: request.signal }).then(() => {
        if (done) return;
        answered = true;
        // The answer's body is not needed: the image loads it.
        request.abort();
        img.onload = () => finish(IMAGE.shown);
        img.onerror = () => finish(IMAGE.noImage);
        img.src = url;
      }, () => finish(offline() ? IMAGE.noNetwork : IMAGE.noConnection));
    });
  }

  // The image viewer: a window of the page of its own, beside the dialogs.
  function showImage(name, url) {
    let viewer = document.querySelector('.viewer');
    if (!viewer) {
      viewer = document.createElement('section');
      viewer.className = 'dialog viewer';
      viewer.dataset.viewer = '';
      const { bar } = P.captionBar('', () => viewer.remove(), { tabStop: true });
      const client = document.createElement('div');
      client.className = 'client';
      client.append(document.createElement('img'));
      viewer.append(bar, client);
      document.body.append(viewer);
    }
    viewer.querySelector('.title').textContent = name;
    const img = viewer.querySelector('img');
    img.alt = name;
    img.src = url;
    viewer.style.zIndex = String(++P.stacking);
  }

  Object.assign(P, { shellOpen, loadImage });
})(OrrerixPage);
