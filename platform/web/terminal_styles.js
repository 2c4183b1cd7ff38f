// The console page's policy lets no script write the text of a style element
// (cmake/web_page_html.cmake). The terminal (xterm.js) keeps its cell sizes
// and colours in style elements it makes and rewrites as it runs, so on this
// page the text of a style element made by a script goes into a style sheet
// of the document's own instead, which the policy allows: the element stays
// empty, the sheet follows each text it is given and goes with the element.
'use strict';

(function () {
  const make = document.createElement.bind(document);
  document.createElement = function (name, options) {
    const element = make(name, options);
    if (String(name).toLowerCase() !== 'style') return element;
    const sheet = new CSSStyleSheet();
    let text = '';
    Object.defineProperty(element, 'textContent', {
      get: () => text,
      set: (t) => {
        text = t == null ? '' : String(t);
        sheet.replaceSync(text);
      },
    });
    element.remove = () => {
      document.adoptedStyleSheets = document.adoptedStyleSheets.filter((s) => s !== sheet);
      Element.prototype.remove.call(element);
    };
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    return element;
  };
})();
