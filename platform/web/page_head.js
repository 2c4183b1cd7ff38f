// The page's first step, written into its head by the build (with the
// colour scheme after it): the program's WebAssembly is fetched and compiled
// at once, on the browser's own threads, while the page's script and the
// program's glue still load; where the server does not name the type of a
// .wasm file, from its bytes. The page script takes the compilation from
// here (Module.instantiateWasm).
'use strict';

var OrrerixHead = (function (script) {
  const program = script.dataset.program;
  const wasmUrl = program + '.wasm';
  const compiling = WebAssembly.compileStreaming(fetch(wasmUrl, { credentials: 'same-origin' }))
    .catch(() => fetch(wasmUrl, { credentials: 'same-origin' }).then((r) => r.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes)));
  return { program, compiling };
})(document.currentScript);
