// The message box: a modal box with its text and OK, centred over its
// owner, over a backdrop that keeps the dialogs from the mouse. While it is
// open the keys that answer it are its own (page_keys.js). A screen reader
// hears it once, as a dialog named by its caption and described by its
// text, and then its OK button: the caption bar is out of its tree.
'use strict';

(function (P) {
  const { EVENT } = OrrerixCodes;
  let boxOwner = null;  // the dialog under the open box

  function openMessageBox(caption, text, ownerHandle) {
    const backdrop = document.createElement('div');
    backdrop.className = 'modal-backdrop';
    const box = document.createElement('section');
    box.className = 'dialog message-box';
    box.dataset.messageBox = '';
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-label', caption);
    box.setAttribute('aria-modal', 'true');
    const { bar } = P.captionBar(caption, () => P.post({ kind: EVENT.messageOk }), { keepFocus: true });
    const client = document.createElement('div');
    client.className = 'client';
    const message = document.createElement('p');
    message.className = 'message-text';
    message.textContent = text;
    message.id = 'message-text';
    box.setAttribute('aria-describedby', message.id);
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.className = 'control button default focused';
    ok.dataset.controlId = '1';
    ok.textContent = 'OK';
    ok.addEventListener('click', () => P.post({ kind: EVENT.messageOk }));
    client.append(message, ok);
    box.append(bar, client);
    backdrop.append(box);
    document.body.append(backdrop);
    // Centred over its owner, or over the page, as they are placed.
    P.layOut();
    const owner = P.dialogs.get(ownerHandle);
    const area = owner && !owner.element.hidden ? owner.element.getBoundingClientRect()
      : { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    box.style.left = Math.max(0, Math.round(area.left + (area.width - box.offsetWidth) / 2)) + 'px';
    box.style.top = Math.max(0, Math.round(area.top + (area.height - box.offsetHeight) / 2)) + 'px';
    OrrerixScreen.fitMessageBox(box, owner && owner.element);
    P.messageBox = backdrop;
    // Its owner, disabled for the box, stays in the tree (the backdrop keeps
    // the mouse from it and the keys are the box's): the focus then comes
    // back to a dialog that never left, which a screen reader tells as it
    // does a plain form's.
    if (owner && !owner.client.inert) owner.inertWanted = false;
    boxOwner = owner;
    ok.focus({ preventScroll: true });
  }

  // The focus goes back to the owner before the box goes (the program
  // enables the owner again right after), so that it never falls to the
  // page in between: a screen reader tells the control it comes back to,
  // in the named dialog it never left, and no nameless one.
  function closeMessageBox() {
    const box = P.messageBox;
    P.messageBox = null;
    const shown = P.visibleDialogs();
    const owner = boxOwner && !boxOwner.element.hidden ? boxOwner : shown[shown.length - 1];
    boxOwner = null;
    if (owner) P.takeFocus(owner, { returning: true });
    if (box) box.remove();
  }

  Object.assign(P, { openMessageBox, closeMessageBox });
})(OrrerixPage);
