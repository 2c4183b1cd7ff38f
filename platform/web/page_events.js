// The first of the dialog page's scripts: the namespace the others share,
// the program's compilation begun in the page's head, and the queue of the
// user's input that the program's modal loops take events from. The scripts
// that follow (page_dialogs.js, page_keys.js, page_message_box.js,
// page_windows.js, page_viewer.js) add their parts to OrrerixPage;
// orrerix_page.js makes the Orrerix object the program calls.
'use strict';

var OrrerixPage = (function () {
  const P = {
    program: document.body.dataset.program,
    desktop: document.getElementById('desktop'),
    params: new URLSearchParams(location.search),
    // State more than one script reads: the program has ended; the page
    // itself is moving the focus; the open message box; the topmost z-index.
    ended: false,
    focusing: false,
    messageBox: null,
    stacking: 10,
  };
  const { EVENT } = OrrerixCodes;

  // The program has been compiling since the page's head (page_head.js);
  // Module.instantiateWasm in orrerix_page.js takes it from there.
  P.compiling = OrrerixHead.compiling;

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
  const idle = () => queue.length === 0 && (wake !== null || P.ended);

  // Whether a keystroke in the control is still in the queue: it carries
  // newer text than the program's.
  const typingIn = (control) => queue.some((q) => q.kind === EVENT.type && q.control === control);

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
    if (!queue.length) {
      // The program's first wait for input: the page has become interactive.
      OrrerixStart.becameInteractive();
      await new Promise((resolve) => { wake = resolve; });
    }
    const e = queue.shift();
    const words = [e.kind, e.dialog || 0, e.id || 0, e.key || 0, e.letter || 0,
                   e.text === undefined ? 0 : allocText(e.text)];
    for (let k = 0; k < words.length; ++k) HEAP32[(out >> 2) + k] = words[k];
  }

  return Object.assign(P, { post, idle, typingIn, allocText, nextEvent });
})();
