// The page side of the web backend (platform/web/web_backend.cpp): draws the
// dialog manager's dialogs as HTML elements in the classic grey look, sized
// in dialog units of the page's dialog font, and queues the user's input for
// the program's modal loops. It decides nothing itself: focus, Tab, Enter,
// Esc and mnemonics are the dialog manager's, reached through the queue.
'use strict';

var Orrerix = (function () {
  const program = document.body.dataset.program;
  const desktop = document.getElementById('desktop');
  const params = new URLSearchParams(location.search);

  // Event kinds and keys as web_backend.cpp numbers them.
  const EVENT = { click: 1, focus: 2, type: 3, key: 4, close: 5, messageOk: 6, foreignClose: 7 };
  const KEY = { enter: 0, escape: 1, tab: 2, shiftTab: 3, space: 4, altLetter: 5, up: 6, down: 7, left: 8, right: 9,
                altF4: -1 };
  const ARROWS = { ArrowUp: KEY.up, ArrowDown: KEY.down, ArrowLeft: KEY.left, ArrowRight: KEY.right };

  // Window styles the look depends on.
  const WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000, WS_EX_TOOLWINDOW = 0x80;
  const DS_ABSALIGN = 0x1, DS_CENTER = 0x800;
  const BS_TYPEMASK = 0xF, BS_DEFPUSHBUTTON = 0x1, BS_GROUPBOX = 0x7;

  // --- the dialog font ------------------------------------------------------

  // The dialog font, as the desktop's: Liberation Sans at 10 pixels, or the
  // metric-compatible faces where it is missing.
  const dialogFont = "10px 'Liberation Sans', Arial, Helvetica, sans-serif";

  // The dialog font as the page really draws it: the width of A-Z a-z and
  // the height with ascent and descent each rounded up to whole pixels, as
  // the desktop's font library gives them. The program takes the base units
  // and pixel sizes from these (and leaves the base units here for tests).
  function measureFont() {
    const context = document.createElement('canvas').getContext('2d');
    context.font = dialogFont;
    const m = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    return {
      lettersWidth: Math.round(m.width),
      height: Math.ceil(m.fontBoundingBoxAscent) + Math.ceil(m.fontBoundingBoxDescent),
    };
  }

  // --- the event queue --------------------------------------------------------

  const queue = [];
  let wake = null;

  function post(event) {
    queue.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // Whether the program has taken every event and waits for the next, or
  // has ended: the moment a test reads the page back.
  const idle = () => queue.length === 0 && (wake !== null || ended);

  function allocText(text) {
    if (text === null || text === undefined) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  }

  // Writes the next event into the program's record (six 32-bit words:
  // kind, dialog, control id, key, letter, text) once there is one.
  async function nextEvent(out) {
    if (!queue.length) await new Promise((resolve) => { wake = resolve; });
    const e = queue.shift();
    const words = [e.kind, e.dialog || 0, e.id || 0, e.key || 0, e.letter || 0,
                   e.text === undefined ? 0 : allocText(e.text)];
    for (let k = 0; k < words.length; ++k) HEAP32[(out >> 2) + k] = words[k];
  }

  // --- dialogs and controls -------------------------------------------------

  const dialogs = new Map();   // handle -> record
  const controls = new Map();  // handle -> record
  let stacking = 10;

  // A caption with its mnemonic marked: "&&" shows "&", "&x" underlines x.
  function setCaption(element, text) {
    element.textContent = '';
    let plain = '';
    for (let k = 0; k < text.length; ++k) {
      if (text[k] === '&' && k + 1 < text.length) {
        ++k;
        if (text[k] !== '&') {
          if (plain) element.append(plain);
          plain = '';
          const u = document.createElement('u');
          u.textContent = text[k];
          element.append(u);
          continue;
        }
      }
      plain += text[k];
    }
    if (plain) element.append(plain);
  }

  // A caption bar: the title and, when `onClose` is given, the close box.
  // `keepFocus` keeps a click on the box from taking the focus off the
  // dialog's controls; `tabStop` lets Tab reach the box.
  function captionBar(caption, onClose, { keepFocus = false, tabStop = false } = {}) {
    const bar = document.createElement('header');
    bar.className = 'caption';
    const title = document.createElement('span');
    title.className = 'title';
    title.textContent = caption;
    bar.append(title);
    if (onClose) {
      const close = document.createElement('button');
      close.className = 'close-box';
      close.type = 'button';
      if (!tabStop) close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u00d7';
      if (keepFocus) close.addEventListener('mousedown', (e) => e.preventDefault());
      close.addEventListener('click', onClose);
      bar.append(close);
    }
    return { bar, title };
  }

  function createDialog(handle, templateId, caption, x, y, w, h, style, exStyle, owner) {
    const element = document.createElement('section');
    element.className = 'dialog';
    if (exStyle & WS_EX_TOOLWINDOW) element.classList.add('tool-window');
    element.dataset.dialogId = String(templateId);
    element.hidden = true;
    element.setAttribute('role', 'dialog');
    const onClose = style & WS_SYSMENU ? () => post({ kind: EVENT.close, dialog: handle }) : null;
    const { bar, title } = captionBar(caption, onClose, { keepFocus: true });
    if ((style & WS_CAPTION) !== WS_CAPTION) bar.hidden = true;
    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = w + 'px';
    client.style.height = h + 'px';
    element.append(bar, client);
    element.setAttribute('aria-label', caption);
    desktop.append(element);
    dialogs.set(handle, { handle, element, title, client, caption, style, x, y, owner, focus: 0 });
  }

  function addControl(dialogHandle, handle, id, className, style, x, y, w, h, text, visible, enabled) {
    const dialog = dialogs.get(dialogHandle);
    if (!dialog) return;
    const type = style & BS_TYPEMASK;
    let element, kind;
    if (className === 'EDIT') {
      kind = 'edit';
      element = document.createElement('input');
      element.type = 'text';
      element.value = text;
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.addEventListener('input', () =>
        post({ kind: EVENT.type, dialog: dialogHandle, id, text: element.value, control: handle }));
      element.addEventListener('focus', () => {
        if (!focusing) post({ kind: EVENT.focus, dialog: dialogHandle, id });
      });
    } else if (className === 'BUTTON' && type === BS_GROUPBOX) {
      kind = 'group';
      element = document.createElement('fieldset');
      const legend = document.createElement('legend');
      element.append(legend);
    } else if (className === 'BUTTON') {
      kind = 'button';
      element = document.createElement('button');
      element.type = 'button';
      if (type === BS_DEFPUSHBUTTON) element.classList.add('default');
      // The dialog manager moves the focus; the mouse only presses.
      element.addEventListener('mousedown', (e) => e.preventDefault());
      element.addEventListener('click', () => post({ kind: EVENT.click, dialog: dialogHandle, id }));
    } else {
      kind = 'static';
      element = document.createElement('div');
    }
    element.classList.add('control', kind);
    element.dataset.controlId = String(id);
    element.style.left = x + 'px';
    element.style.top = y + 'px';
    element.style.width = w + 'px';
    element.style.height = h + 'px';
    element.hidden = !visible;
    const record = { handle, dialog: dialogHandle, id, kind, element };
    controls.set(handle, record);
    showText(record, text);
    setControlEnabled(record, enabled);
    dialog.client.append(element);
  }

  function showText(record, text) {
    const e = record.element;
    if (record.kind === 'edit') {
      // Keystrokes still in the queue carry newer text than the program's.
      const typing = queue.some((q) => q.kind === EVENT.type && q.control === record.handle);
      if (!typing && e.value !== text) e.value = text;
    } else if (record.kind === 'group') {
      setCaption(e.firstChild, text);
      e.firstChild.hidden = text === '';
    } else {
      setCaption(e, text);
    }
  }

  function setControlEnabled(record, enabled) {
    if (record.kind === 'edit' || record.kind === 'button') record.element.disabled = !enabled;
    record.element.classList.toggle('disabled', !enabled);
  }

  function setText(handle, text) {
    const dialog = dialogs.get(handle);
    if (dialog) {
      dialog.caption = text;
      dialog.title.textContent = text;
      dialog.element.setAttribute('aria-label', text);
      updateTitle();
      return;
    }
    const record = controls.get(handle);
    if (record) showText(record, text);
  }

  function setEnabled(handle, enabled) {
    const dialog = dialogs.get(handle);
    if (dialog) {
      dialog.element.inert = !enabled;
      dialog.element.classList.toggle('disabled', !enabled);
      if (enabled) takeFocus(dialog);
      return;
    }
    const record = controls.get(handle);
    if (record) setControlEnabled(record, enabled);
  }

  // Where a dialog goes: centred with DS_CENTER, else its template position
  // from the owner's client area, or from the page's corner.
  function place(dialog) {
    const e = dialog.element;
    let left, top;
    if (dialog.style & DS_CENTER) {
      left = Math.max(0, Math.round((window.innerWidth - e.offsetWidth) / 2)) + window.scrollX;
      top = Math.max(0, Math.round((window.innerHeight - e.offsetHeight) / 2)) + window.scrollY;
    } else {
      left = dialog.x;
      top = dialog.y;
      const owner = dialogs.get(dialog.owner);
      if (owner && !(dialog.style & DS_ABSALIGN)) {
        const a = owner.client.getBoundingClientRect(), d = desktop.getBoundingClientRect();
        left += a.left - d.left;
        top += a.top - d.top;
      }
    }
    e.style.left = left + 'px';
    e.style.top = top + 'px';
  }

  function showDialog(handle, visible) {
    const dialog = dialogs.get(handle);
    if (!dialog) return;
    dialog.element.hidden = !visible;
    if (visible) {
      dialog.shownAt = ++stacking;
      dialog.element.style.zIndex = String(stacking);
      place(dialog);
      takeFocus(dialog);
    }
    updateTitle();
  }

  function destroyDialog(handle) {
    const dialog = dialogs.get(handle);
    if (!dialog) return;
    for (const [h, c] of controls) if (c.dialog === handle) controls.delete(h);
    dialog.element.remove();
    dialogs.delete(handle);
    updateTitle();
  }

  let focusing = false;  // the page itself is moving the focus

  // Gives the browser's focus to the dialog's focus control; a field reached
  // this way shows its whole text selected, as one reached by Tab does.
  function takeFocus(dialog) {
    if (dialog.element.hidden || dialog.element.inert || messageBox) return;
    const record = controls.get(dialog.focus);
    if (!record || document.activeElement === record.element) return;
    focusing = true;
    record.element.focus({ preventScroll: true });
    focusing = false;
    if (record.kind === 'edit') record.element.select();
  }

  function setFocus(dialogHandle, controlHandle) {
    const dialog = dialogs.get(dialogHandle);
    if (!dialog) return;
    dialog.focus = controlHandle;
    for (const c of controls.values())
      if (c.dialog === dialogHandle) c.element.classList.toggle('focused', c.handle === controlHandle);
    takeFocus(dialog);
  }

  // The page's title is the caption of the dialog shown last.
  function visibleDialogs() {
    return [...dialogs.values()].filter((d) => !d.element.hidden).sort((a, b) => a.shownAt - b.shownAt);
  }
  function updateTitle() {
    const shown = visibleDialogs();
    document.title = shown.length ? shown[shown.length - 1].caption : program;
    announce();
  }

  // --- keys -------------------------------------------------------------------

  // The keys the dialog manager translates; others belong to the control.
  function dialogKey(e) {
    if (e.ctrlKey || e.metaKey) return null;
    if (e.altKey) {
      if (e.key === 'F4') return { key: KEY.altF4 };
      const m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code);
      return m ? { key: KEY.altLetter, letter: (m[1] || m[2]).toLowerCase().charCodeAt(0) } : null;
    }
    if (e.key === 'Tab') return { key: e.shiftKey ? KEY.shiftTab : KEY.tab };
    if (e.key === 'Enter') return { key: KEY.enter };
    if (e.key === 'Escape') return { key: KEY.escape };
    // The arrows move the focus within a group, but stay with an edit
    // field's caret.
    if (e.key in ARROWS && !(e.target instanceof HTMLInputElement)) return { key: ARROWS[e.key] };
    if (e.key === ' ' && e.target instanceof HTMLButtonElement && e.target.closest('.dialog'))
      return { key: KEY.space };
    return null;
  }

  document.addEventListener('keydown', (e) => {
    if (e.target.closest && e.target.closest('.viewer')) return;
    if (messageBox) {
      if (['Enter', 'Escape', ' ', 'Tab'].includes(e.key)) {
        e.preventDefault();
        if (e.key !== 'Tab' && !e.repeat) post({ kind: EVENT.messageOk });
      }
      return;
    }
    const k = dialogKey(e);
    if (!k) return;
    e.preventDefault();
    e.stopPropagation();
    post({ kind: EVENT.key, key: k.key, letter: k.letter || 0 });
  }, true);
  // A button pressed with Space would click again on its release.
  document.addEventListener('keyup', (e) => {
    if (e.key === ' ' && e.target instanceof HTMLButtonElement) e.preventDefault();
  }, true);

  // --- message boxes ----------------------------------------------------------

  let messageBox = null;

  function openMessageBox(caption, text, ownerHandle) {
    const backdrop = document.createElement('div');
    backdrop.className = 'modal-backdrop';
    const box = document.createElement('section');
    box.className = 'dialog message-box';
    box.dataset.messageBox = '';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-label', caption);
    const { bar } = captionBar(caption, () => post({ kind: EVENT.messageOk }));
    const client = document.createElement('div');
    client.className = 'client';
    const message = document.createElement('p');
    message.className = 'message-text';
    message.textContent = text;
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.className = 'control button default focused';
    ok.dataset.controlId = '1';
    ok.textContent = 'OK';
    ok.addEventListener('click', () => post({ kind: EVENT.messageOk }));
    client.append(message, ok);
    box.append(bar, client);
    backdrop.append(box);
    document.body.append(backdrop);
    // Centred over its owner, or over the page.
    const owner = dialogs.get(ownerHandle);
    const area = owner && !owner.element.hidden ? owner.element.getBoundingClientRect()
      : { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    box.style.left = Math.max(0, Math.round(area.left + (area.width - box.offsetWidth) / 2)) + 'px';
    box.style.top = Math.max(0, Math.round(area.top + (area.height - box.offsetHeight) / 2)) + 'px';
    messageBox = backdrop;
    ok.focus({ preventScroll: true });
  }

  function closeMessageBox() {
    if (messageBox) messageBox.remove();
    messageBox = null;
    const shown = visibleDialogs().filter((d) => !d.element.inert);
    if (shown.length) takeFocus(shown[shown.length - 1]);
  }

  // --- other pages of the suite, by title ------------------------------------

  // Every page of the suite tells the others, over one broadcast channel,
  // which dialog titles it shows; FindWindowA looks them up and
  // PostMessageA(WM_CLOSE) sends the close request to the page that has it.
  const pageId = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('orrerix-windows') : null;
  const otherPages = new Map();   // page id -> titles
  const foreignKeys = new Map();  // "page\ntitle" -> key
  const foreignWindows = [null];  // key -> {page, title}
  let ended = false;

  const lowerAscii = (s) => s.replace(/[A-Z]/g, (c) => c.toLowerCase());

  function ownTitles() {
    return ended ? [] : visibleDialogs().map((d) => d.caption);
  }
  function announce() {
    if (channel) channel.postMessage({ type: 'titles', from: pageId, titles: ownTitles() });
  }
  if (channel) {
    channel.onmessage = ({ data }) => {
      if (!data || typeof data !== 'object') return;
      if (data.type === 'hello' || data.type === 'titles') {
        otherPages.set(data.from, Array.isArray(data.titles) ? data.titles.map(String) : []);
        if (data.type === 'hello') announce();
      } else if (data.type === 'gone') {
        otherPages.delete(data.from);
      } else if (data.type === 'close' && data.to === pageId && typeof data.title === 'string') {
        post({ kind: EVENT.foreignClose, text: data.title });
      }
    };
    channel.postMessage({ type: 'hello', from: pageId, titles: [] });
    window.addEventListener('pagehide', () => channel.postMessage({ type: 'gone', from: pageId }));
  }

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
    channel.postMessage({ type: 'close', to: w.page, title: w.title });
    return true;
  }

  // --- the shell and images ---------------------------------------------------

  const images = new Map();  // file name -> address of the image loaded for it

  // The shell's "open": a program of the suite ("Calculators\X.exe") opens
  // its page in a new window, a loaded image shows in the viewer, any other
  // file of the site opens as itself. Above 32 is success.
  function shellOpen(file) {
    const path = file.replace(/\\/g, '/');
    const name = path.slice(path.lastIndexOf('/') + 1);
    if (images.has(name)) {
      showImage(name, images.get(name));
      return 42;
    }
    const exe = /^(.+)\.exe$/i.exec(name);
    const address = exe ? (lowerAscii(exe[1]) === 'skydeck' ? 'index.html' : exe[1] + '.html')
      : path.split('/').map(encodeURIComponent).join('/');
    if (!address || address.startsWith('/')) return 2;
    const opened = window.open(address, '_blank');
    return opened ? 42 : 5;
  }

  // 1 when the image at `url` loaded, 0 when there is none, 2 when none
  // came within `deadlineMs`; a loaded image is kept under `file`.
  function loadImage(url, file, deadlineMs) {
    return new Promise((resolve) => {
      const img = new Image();
      const timer = setTimeout(() => finish(2), deadlineMs);
      function finish(result) {
        clearTimeout(timer);
        img.onload = img.onerror = null;
        if (result === 1) images.set(file, url);
        resolve(result);
      }
      img.onload = () => finish(1);
      img.onerror = () => finish(0);
      img.src = url;
    });
  }

  // The image viewer: a window of the page of its own, beside the dialogs.
  function showImage(name, url) {
    let viewer = document.querySelector('.viewer');
    if (!viewer) {
      viewer = document.createElement('section');
      viewer.className = 'dialog viewer';
      viewer.dataset.viewer = '';
      const { bar } = captionBar('', () => viewer.remove(), { tabStop: true });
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
    viewer.style.zIndex = String(++stacking);
  }

  // --- test hooks ---------------------------------------------------------------

  // ?clock=YYYY-MM-DD HH:MM:SS.mmm fixes the UTC clock, as the headless
  // script's clock command does; the program reads the text as that command does.
  const clockText = () => params.get('clock') || '';

  // ?route=<host> (repeatable): images of that host are loaded from the
  // serving site itself, for tests; no other address can be named.
  const routedHosts = () => params.getAll('route').filter((h) => /^[A-Za-z0-9.-]+$/.test(h)).join('\n');

  // --- the program --------------------------------------------------------------

  const transcript = [];

  function programEnded(code) {
    ended = true;
    document.body.dataset.exitCode = String(code);
    announce();
    // A page the launcher opened goes with its program, as a window does.
    if (window.opener) window.close();
    const note = document.createElement('p');
    note.className = 'ended';
    note.textContent = program + ' has ended. Reload the page to start it again.';
    desktop.append(note);
  }

  window.Module = {
    print: (line) => {
      transcript.push(line);
      console.log(line);
    },
    printErr: (line) => console.error(line),
    onExit: programEnded,
  };

  return {
    measureFont, baseUnits: null, transcript, idle, nextEvent, allocText, createDialog, addControl,
    showDialog, destroyDialog,
    setText, setEnabled, setFocus, openMessageBox, closeMessageBox, findWindow, foreignTitle, postClose,
    shellOpen, loadImage, clockText, routedHosts,
  };
})();
