// Dialogs on small screens (phones): each dialog is placed inside the visible
// area and scaled as a whole, by one factor, to the screen's width (or its
// height, when that is the tighter), so its dialog-unit proportions hold and
// text and tap targets grow with it. Message boxes are scaled alike and kept
// in view. A larger screen (a desktop browser) keeps today's sizes and
// places: there every function here leaves the page as it was.
'use strict';

var OrrerixScreen = (function () {
  // A screen is small when its shorter side is under this many CSS pixels:
  // phones in either orientation, not tablets or desktop windows.
  const SMALL_SIDE = 600;
  // The space kept free around a dialog on a small screen, in CSS pixels.
  const MARGIN = 8;
  // A tiny dialog is not blown up beyond this.
  const MAX_SCALE = 3;

  // The layout viewport: what the page is laid out in, without the
  // on-screen keyboard's and the browser bars' changes to the visible part.
  const area = () => ({ width: document.documentElement.clientWidth, height: document.documentElement.clientHeight });
  // Whether the screen is small, by the window's size as media queries see
  // it (the inner size): the browser knows it without laying the page out,
  // where reading the window's or the layout viewport's size lays it out,
  // which a desktop's dialog, placed where its template says, does not need.
  const smallScreen = matchMedia(`not all and (min-width: ${SMALL_SIDE}px) and (min-height: ${SMALL_SIDE}px)`);
  const isSmall = () => smallScreen.matches;

  // The one factor that fits a box of `width` x `height` into the area with
  // its margins.
  function scaleToFit(width, height, areaWidth, areaHeight) {
    if (width <= 0 || height <= 0) return 1;
    return Math.min((areaWidth - 2 * MARGIN) / width, (areaHeight - 2 * MARGIN) / height, MAX_SCALE);
  }

  function setScale(element, scale) {
    element.dataset.scale = String(scale);
    element.style.transformOrigin = scale === 1 ? '' : '0 0';
    element.style.transform = scale === 1 ? '' : `scale(${scale})`;
  }

  // Places a dialog: at (left, top) of the page, unscaled, on a larger
  // screen; on a small one scaled to fit, centred across the visible area
  // and at its top, whatever its template's place.
  function fitDialog(element, left, top) {
    if (!isSmall()) {
      setScale(element, 1);
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      return;
    }
    const { width, height } = area();
    const scale = scaleToFit(element.offsetWidth, element.offsetHeight, width, height);
    setScale(element, scale);
    element.style.left = Math.round(window.scrollX + (width - element.offsetWidth * scale) / 2) + 'px';
    element.style.top = Math.round(window.scrollY + MARGIN) + 'px';
  }

  let openBox = null;  // the message box shown, with its owner

  // Scales a message box (fixed to the viewport, placed as on the desktop)
  // as its owner dialog is, or as the dialog shown last, narrow enough to
  // fit, and centres it in the visible area.
  function fitMessageBox(box, owner) {
    openBox = { box, owner };
    if (!isSmall()) return;
    const { width, height } = area();
    const shown = [...document.querySelectorAll('.dialog:not(.message-box):not([hidden])')];
    const by = owner && !owner.hidden ? owner : shown[shown.length - 1];
    const wanted = by ? Number(by.dataset.scale) || 1 : 1;
    const widest = Math.floor((width - 2 * MARGIN) / wanted);
    box.style.maxWidth = widest + 'px';
    box.style.minWidth = Math.min(120, widest) + 'px';
    const scale = Math.min(wanted, scaleToFit(box.offsetWidth, box.offsetHeight, width, height));
    setScale(box, scale);
    box.style.left = Math.max(0, Math.round((width - box.offsetWidth * scale) / 2)) + 'px';
    box.style.top = Math.max(0, Math.round((height - box.offsetHeight * scale) / 2)) + 'px';
  }

  // Turning the phone changes the width: the page's dialogs are placed
  // again. A change of height alone (the on-screen keyboard coming and
  // going) moves nothing under the user's finger.
  const widthListeners = [];
  // Unknown until the first change: read at start, it could cost the page
  // a layout before its dialog is there.
  let lastWidth = null;
  window.addEventListener('resize', () => {
    const width = window.innerWidth;
    if (width === lastWidth) return;
    lastWidth = width;
    for (const listener of widthListeners) listener();
    if (openBox && openBox.box.isConnected) fitMessageBox(openBox.box, openBox.owner);
  });
  const onWidthChange = (listener) => widthListeners.push(listener);

  // How many columns a terminal of `columns` gets: on a small screen no more
  // than fit its width in the terminal's font, so that lines wrap on the
  // screen instead of running off it.
  function terminalColumns(columns, font, padding) {
    if (!isSmall()) return columns;
    const context = document.createElement('canvas').getContext('2d');
    context.font = font;
    const cell = context.measureText('W').width;
    if (!(cell > 0)) return columns;
    return Math.max(20, Math.min(columns, Math.floor((area().width - padding) / cell)));
  }

  return { isSmall, scaleToFit, fitDialog, fitMessageBox, onWidthChange, terminalColumns };
})();
