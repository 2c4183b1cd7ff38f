// The dialog manager's dialogs and controls as HTML elements in the classic
// grey look, sized in dialog units of the page's dialog font: their
// captions, texts, enabled states, placement and the page's title. The
// user's input on them goes to the queue (page_events.js); the focus is
// page_keys.js's.
'use strict';

(function (P) {
  const { EVENT } = OrrerixCodes;

  // Window styles the look depends on.
  const WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000, WS_EX_TOOLWINDOW = 0x80;
  const DS_ABSALIGN = 0x1, DS_CENTER = 0x800;
  const BS_TYPEMASK = 0xF, BS_DEFPUSHBUTTON = 0x1, BS_GROUPBOX = 0x7;

  // --- the dialog font ------------------------------------------------------

  // The dialog font's measures, taken early by the page's head script
  // (page_head.js); the program takes its base units and pixel sizes from
  // them (and leaves the base units here for tests).
  const measuredFont = OrrerixHead.dialogFont;

  // --- dialogs and controls -------------------------------------------------

  const dialogs = new Map();   // handle -> record
  const controls = new Map();  // handle -> record
  const recordOf = new WeakMap();  // a control's element -> its record

  // The user's input on the controls, heard once for all of them: typing in
  // an edit field, a button pressed, a focus the browser or a screen reader
  // moves (the dialog manager's focus too, as if Tab had moved it: Space then
  // presses that button).
  const controlOf = (target, kind) => {
    const record = target instanceof Element ? recordOf.get(target.closest('.control')) : undefined;
    return record && record.kind === kind && !record.element.disabled ? record : null;
  };
  P.desktop.addEventListener('input', (e) => {
    const r = controlOf(e.target, 'edit');
    if (r) P.post({ kind: EVENT.type, dialog: r.dialog, id: r.id, text: r.element.value, control: r.handle });
  });
  // The dialog manager moves the focus; the mouse only presses.
  P.desktop.addEventListener('mousedown', (e) => {
    if (controlOf(e.target, 'button')) e.preventDefault();
  });
  P.desktop.addEventListener('click', (e) => {
    const r = controlOf(e.target, 'button');
    if (r) P.post({ kind: EVENT.click, dialog: r.dialog, id: r.id });
  });
  P.desktop.addEventListener('focusin', (e) => {
    const r = controlOf(e.target, 'edit') || controlOf(e.target, 'button');
    if (r && !P.focusing) P.post({ kind: EVENT.focus, dialog: r.dialog, id: r.id });
  });

  // A caption as the program parsed it: the text without its mnemonic
  // markers, and the place of the underlined character (-1 for none).
  function setCaption(element, text, underline) {
    element.textContent = '';
    if (underline < 0 || underline >= text.length) {
      element.textContent = text;
      return;
    }
    const u = document.createElement('u');
    u.textContent = text[underline];
    if (underline > 0) element.append(text.slice(0, underline));
    element.append(u);
    if (underline + 1 < text.length) element.append(text.slice(underline + 1));
  }

  // Every control's element has an id, so an edit field names its label.
  const elementId = (handle) => 'control-' + handle;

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
    element.setAttribute('aria-modal', 'true');
    const onClose = style & WS_SYSMENU ? () => P.post({ kind: EVENT.close, dialog: handle }) : null;
    const { bar, title } = captionBar(caption, onClose, { keepFocus: true });
    if ((style & WS_CAPTION) !== WS_CAPTION) bar.hidden = true;
    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = w + 'px';
    client.style.height = h + 'px';
    element.append(bar, client);
    element.setAttribute('aria-label', caption);
    P.desktop.append(element);
    dialogs.set(handle, { handle, element, title, client, caption, style, x, y, owner, focus: 0 });
  }

  // `labels`: the handles of the controls that name an edit field, separated
  // by blanks, in reading order (its caption's statics, then its unit).
  function addControl(dialogHandle, handle, id, className, style, x, y, w, h, text, underline, labels, visible,
                      enabled) {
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
      if (labels) element.setAttribute('aria-labelledby', labels.split(' ').map(elementId).join(' '));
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
    } else {
      kind = 'static';
      element = document.createElement('div');
    }
    element.classList.add('control', kind);
    element.id = elementId(handle);
    element.dataset.controlId = String(id);
    element.style.cssText = `left: ${x}px; top: ${y}px; width: ${w}px; height: ${h}px`;
    element.hidden = !visible;
    const record = { handle, dialog: dialogHandle, id, kind, element };
    controls.set(handle, record);
    recordOf.set(element, record);
    showText(record, text, underline);
    setControlEnabled(record, enabled);
    dialog.client.append(element);
  }

  function showText(record, text, underline) {
    const e = record.element;
    if (record.kind === 'edit') {
      // Keystrokes still in the queue carry newer text than the program's.
      if (!P.typingIn(record.handle) && e.value !== text) e.value = text;
    } else if (record.kind === 'group') {
      setCaption(e.firstChild, text, underline);
      e.firstChild.hidden = text === '';
    } else {
      setCaption(e, text, underline);
    }
  }

  function setControlEnabled(record, enabled) {
    if (record.kind === 'edit' || record.kind === 'button') record.element.disabled = !enabled;
    record.element.classList.toggle('disabled', !enabled);
  }

  function setText(handle, text, underline) {
    const dialog = dialogs.get(handle);
    if (dialog) {
      dialog.caption = text;
      dialog.title.textContent = text;
      dialog.element.setAttribute('aria-label', text);
      updateTitle();
      return;
    }
    const record = controls.get(handle);
    if (record) showText(record, text, underline);
  }

  function setEnabled(handle, enabled) {
    const dialog = dialogs.get(handle);
    if (dialog) {
      dialog.element.inert = !enabled;
      dialog.element.classList.toggle('disabled', !enabled);
      if (enabled) P.takeFocus(dialog);
      return;
    }
    const record = controls.get(handle);
    if (record) setControlEnabled(record, enabled);
  }

  // Where a dialog goes: centred with DS_CENTER, else its template position
  // from the owner's client area, or from the page's corner; on a small
  // screen, scaled into the visible area instead (small_screen.js).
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
        const a = owner.client.getBoundingClientRect(), d = P.desktop.getBoundingClientRect();
        left += a.left - d.left;
        top += a.top - d.top;
      }
    }
    OrrerixScreen.fitDialog(e, left, top);
  }
  OrrerixScreen.onWidthChange(() => visibleDialogs().forEach(place));

  function showDialog(handle, visible) {
    const dialog = dialogs.get(handle);
    if (!dialog) return;
    dialog.element.hidden = !visible;
    if (visible) {
      dialog.shownAt = ++P.stacking;
      dialog.element.style.zIndex = String(P.stacking);
      P.withLayout(() => place(dialog));
      P.takeFocus(dialog);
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

  // The page's title is the caption of the dialog shown last.
  function visibleDialogs() {
    return [...dialogs.values()].filter((d) => !d.element.hidden).sort((a, b) => a.shownAt - b.shownAt);
  }
  function updateTitle() {
    const shown = visibleDialogs();
    document.title = shown.length ? shown[shown.length - 1].caption : P.program;
    P.announce();
  }

  Object.assign(P, {
    dialogs, controls, measuredFont, captionBar, createDialog, addControl, setText, setEnabled, showDialog,
    destroyDialog, visibleDialogs,
  });
})(OrrerixPage);
