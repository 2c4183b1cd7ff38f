// The other pages of the suite, by title: the launcher's windows and
// messages. Every page tells the others, over one broadcast channel, which
// dialog titles it shows; FindWindowA looks them up and
// PostMessageA(WM_CLOSE) sends the close request to the page that has it.
// Each message carries the site's token, made once and kept in the site's
// storage, and one without it is not heard: a page of the same origin that
// is not the suite's cannot close a tool's dialog. The channel is closed
// while the page sits in the browser's back/forward cache (an open one
// keeps it out) and opened again when the page comes back.
'use strict';

(function (P) {
  const { EVENT } = OrrerixCodes;

  const pageId = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const otherPages = new Map();   // page id -> titles
  const foreignKeys = new Map();  // "page\ntitle" -> key
  const foreignWindows = [null];  // key -> {page, title}
  let channel = null;

  const lowerAscii = (s) => s.replace(/[A-Z]/g, (c) => c.toLowerCase());

  // The token is read at each use, so pages that made one at the same
  // moment agree on whichever the storage kept. Without storage, no token:
  // the page then neither hears nor is heard by the others.
  const tokenKey = 'orrerix-window-token';
  function siteToken() {
    try {
      let token = localStorage.getItem(tokenKey);
      if (!token) {
        const bytes = crypto.getRandomValues(new Uint8Array(16));
        token = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
        localStorage.setItem(tokenKey, token);
        token = localStorage.getItem(tokenKey);
      }
      return token;
    } catch {
      return null;
    }
  }

  function send(message) {
    const token = channel && siteToken();
    if (token) channel.postMessage({ ...message, from: pageId, token });
  }

  function ownTitles() {
    return P.ended ? [] : P.visibleDialogs().map((d) => d.caption);
  }
  function announce() {
    send({ type: 'titles', titles: ownTitles() });
  }

  function heard({ data }) {
    if (!data || typeof data !== 'object' || typeof data.token !== 'string' || data.token !== siteToken()) return;
    if (data.type === 'hello' || data.type === 'titles') {
      otherPages.set(data.from, Array.isArray(data.titles) ? data.titles.map(String) : []);
      if (data.type === 'hello') announce();
    } else if (data.type === 'gone') {
      otherPages.delete(data.from);
    } else if (data.type === 'close' && data.to === pageId && typeof data.title === 'string') {
      P.post({ kind: EVENT.foreignClose, text: data.title });
    }
  }

  function openChannel() {
    if (channel || !('BroadcastChannel' in window)) return;
    channel = new BroadcastChannel('orrerix-windows');
    channel.onmessage = heard;
    send({ type: 'hello', titles: ownTitles() });
  }
  // The pages heard so far are forgotten when the page is put away (they may
  // have gone by its return); they answer its next hello again.
  window.addEventListener('pagehide', () => {
    send({ type: 'gone' });
    if (channel) channel.close();
    channel = null;
    otherPages.clear();
  });
  window.addEventListener('pageshow', (e) => { if (e.persisted) openChannel(); });
  // Once the program is up: the other pages hear of this one's dialogs by
  // its hello then, which the first look at its dialog does not wait for.
  OrrerixStart.afterInteractive(openChannel);

  function findWindow(title) {
    const wanted = lowerAscii(title);
    for (const [page, titles] of otherPages) {
      const found = titles.find((t) => lowerAscii(t) === wanted);
      if (found === undefined) continue;
      const name = page + '\n' + found;
      if (!foreignKeys.has(name)) {
        foreignKeys.set(name, foreignWindows.length);
        foreignWindows.push({ page, title: found });
      }
      return foreignKeys.get(name);
    }
    return 0;
  }
  const foreignTitle = (key) => (foreignWindows[key] ? foreignWindows[key].title : null);

  function postClose(key) {
    const w = foreignWindows[key];
    if (!w || !channel || !otherPages.has(w.page)) return false;
    send({ type: 'close', to: w.page, title: w.title });
    return true;
  }

  Object.assign(P, { lowerAscii, announce, findWindow, foreignTitle, postClose });
})(OrrerixPage);
