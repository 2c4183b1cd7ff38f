// The console page: an xterm.js terminal stands in for the console of the
// console tool (platform/console/console_keys_web.cpp), with the line
// discipline a terminal has: in line mode typed keys are echoed and edited
// until Enter, which hands the line over; in key mode each byte goes to the
// program at once, without echo. Keys typed before the program asks wait.
'use strict';

var Orrerix = (function () {
  const program = document.body.dataset.program;
  const fontFamily = "'Liberation Mono', 'DejaVu Sans Mono', monospace", fontSize = 14;
  // 80 columns, or as many as a phone's width holds (the page's padding and
  // the terminal's scroll bar beside them).
  const cols = OrrerixScreen.terminalColumns(80, `${fontSize}px ${fontFamily}`, 24);
  // In its screen-reader mode the terminal keeps its rows in the page's
  // accessibility tree and speaks what the program writes: its prompts and
  // its report.
  const term = new Terminal({ convertEol: true, cols, rows: 40, cursorBlink: true, fontFamily, fontSize,
                              screenReaderMode: true });
  term.open(document.getElementById('terminal'));
  // The terminal in the page's colour scheme; classic keeps its own colours.
  function schemeTheme() {
    const scheme = OrrerixScheme.current();
    if (!scheme || scheme === 'classic') return {};
    const v = (name) => getComputedStyle(document.documentElement).getPropertyValue('--' + name).trim();
    return { background: v('field'), foreground: v('field-text'), cursor: v('field-text'), cursorAccent: v('field'),
             selectionBackground: v('selection'), selectionForeground: v('selection-text') };
  }
  term.options.theme = schemeTheme();
  window.addEventListener('orrerix-scheme', () => { term.options.theme = schemeTheme(); });
  term.focus();

  const END = OrrerixCodes.TERMINAL.endOfInput;  // Ctrl+D on an empty line
  const ready = [];        // bytes the program may read, END marks
  let line = [];           // the line being edited, as UTF-8 bytes per character
  let keyMode = false;
  let escape = false;      // inside a key's escape sequence in line mode
  let wake = null;
  const encoder = new TextEncoder();

  function wakeReader() {
    if (wake && ready.length) {
      const w = wake;
      wake = null;
      w();
    }
  }

  function received(data) {
    for (const ch of data) {
      if (keyMode) {
        ready.push(...encoder.encode(ch));
        continue;
      }
      if (ch === '\r' || ch === '\n') {
        term.write('\r\n');
        for (const bytes of line) ready.push(...bytes);
        ready.push(10);
        line = [];
      } else if (ch === '\x7f' || ch === '\b') {
        if (line.length) {
          line.pop();
          term.write('\b \b');
        }
      } else if (ch === '\x04') {
        // Ctrl+D hands over the line so far; on an empty line, the end.
        if (line.length) for (const bytes of line.splice(0)) ready.push(...bytes);
        else ready.push(END);
      } else if (ch === '\x1b' || ch < ' ') {
        // Control keys and the rest of their sequences are not typed text.
        escape = ch === '\x1b';
      } else if (escape) {
        if (!(ch === '[' || ch === 'O' || (ch >= '0' && ch <= '9') || ch === ';')) escape = false;
      } else {
        line.push(encoder.encode(ch));
        term.write(ch);
      }
    }
    wakeReader();
  }
  term.onData(received);

  async function waitForInput() {
    if (ready.length) return;
    // The program's first wait for input: the page has become interactive.
    OrrerixStart.becameInteractive();
    await new Promise((resolve) => { wake = resolve; });
  }

  const terminal = {
    // One line as a read() of a terminal in canonical mode gives it: up to
    // and with its '\n'; "" at the end of input.
    async readLine() {
      await waitForInput();
      if (ready[0] === END) {
        ready.shift();
        return '';
      }
      let end = ready.indexOf(10);
      const stop = ready.indexOf(END);
      if (end < 0 || (stop >= 0 && stop < end)) end = (stop >= 0 ? stop : ready.length) - 1;
      return new TextDecoder().decode(new Uint8Array(ready.splice(0, end + 1)));
    },
    async readByte() {
      await waitForInput();
      return ready.shift();
    },
    pending: () => ready.length,
    // Key mode takes the line being edited as it stands, as switching a
    // terminal out of canonical mode does.
    keyMode(on) {
      if (on && line.length) for (const bytes of line.splice(0)) ready.push(...bytes);
      keyMode = on;
    },
    write(bytes) {
      term.write(new Uint8Array(bytes));
    },
  };

  function allocText(text) {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  }

  window.Module = {
    print: (text) => term.write(text + '\n'),
    printErr: (text) => console.error(text),
    // The program has been compiling since the page's head (page_head.js).
    instantiateWasm: (imports, receive) => {
      OrrerixHead.compiling.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module)))
        .catch((e) => console.error('the program could not start: ' + e));
      return {};
    },
    onExit: (code) => {
      document.body.dataset.exitCode = String(code);
      term.write('\r\n[' + program + ' has ended. Reload the page to start it again.]\r\n');
    },
  };

  return { terminal, allocText, term };
})();
