// The pages on a phone-sized screen (390 x 844 CSS pixels, a touch screen):
// every dialog lies inside the visible area, scaled as a whole to at least
// 80 % of the screen's width and never wider, its controls scaled with it;
// message boxes stay in view; taps and typing work as with a mouse; the
// console page's terminal fits the width. A desktop-sized window keeps the
// dialogs' own size.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  browserSession, control, openPage, phone, requirements, sitePages, valueOf, waitForIdle,
} from './support.mjs';

const env = await requirements();
const session = browserSession(env);

// Each shown dialog and message box: where it is, its scale, and whether
// its controls are scaled by the same factor.
const shownBoxes = (page) => page.evaluate(() => {
  const screen = { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
  const boxes = [...document.querySelectorAll('.dialog:not([hidden])')].map((d) => {
    const r = d.getBoundingClientRect();
    const scale = r.width / d.offsetWidth;
    const controls = [...d.querySelectorAll('.control:not([hidden])')].filter((c) => c.offsetWidth > 0);
    const unevenControls = controls.filter((c) => {
      const cr = c.getBoundingClientRect();
      return Math.abs(cr.width - c.offsetWidth * scale) > 1 || Math.abs(cr.height - c.offsetHeight * scale) > 1;
    }).map((c) => c.dataset.controlId);
    return { id: d.dataset.dialogId ?? 'message', left: r.left, top: r.top, right: r.right, bottom: r.bottom,
             width: r.width, scale, heightScale: r.height / d.offsetHeight, unevenControls };
  });
  return { screen, innerWidth, scrollWidth: document.scrollingElement.scrollWidth, boxes };
});

function assertFitsPhone({ screen, innerWidth, scrollWidth, boxes }, where) {
  // The page is laid out at the phone's width, not zoomed out to fit.
  assert.equal(screen.width, phone.width, where);
  assert.equal(innerWidth, phone.width, where);
  assert.ok(scrollWidth <= phone.width, `${where}: the page is ${scrollWidth} px wide`);
  assert.ok(boxes.length > 0, where);
  for (const b of boxes) {
    const what = `${where}, dialog ${b.id}`;
    assert.ok(b.left >= 0 && b.top >= 0 && b.right <= screen.width && b.bottom <= screen.height,
      `${what} at ${JSON.stringify(b)}`);
    assert.ok(Math.abs(b.scale - b.heightScale) < 0.01, `${what}: scaled ${b.scale} x ${b.heightScale}`);
    assert.deepEqual(b.unevenControls, [], `${what}: controls scaled apart from their dialog`);
  }
}

test('every page on a phone: its dialog in view, scaled to the width', async (t) => {
  for (const name of sitePages().filter((p) => p !== 'Horizal2.html')) {
    await t.test(name, async () => {
      const page = await openPage(session.browser, session.server.base + name, { viewport: phone });
      await waitForIdle(page);
      const shown = await shownBoxes(page);
      assertFitsPhone(shown, name);
      const main = shown.boxes[0];
      assert.ok(main.width >= 0.8 * phone.width, `${name}: ${main.width} px wide`);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

test('on a phone, taps and typing calculate; the message box is in view and answers a tap', async () => {
  const page = await openPage(session.browser, session.server.base + 'Zoomet2.html', { viewport: phone });
  const field = (id) => control(100, id);
  await page.tap(field(102));
  await page.keyboard.type('1000');
  await page.tap(field(103));
  await page.keyboard.type('25');
  await page.tap(field(106));
  await waitForIdle(page);
  assert.equal(await valueOf(page, field(104)), '40');

  // A zero input: the zero message.
  await page.tap(field(103));
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('0');
  await page.tap(field(106));
  await page.waitForSelector('[data-message-box]');
  const shown = await shownBoxes(page);
  assertFitsPhone(shown, 'the zero message');
  const box = shown.boxes.find((b) => b.id === 'message');
  const dialog = shown.boxes.find((b) => b.id === '100');
  // Its text as large as the dialog's.
  assert.ok(Math.abs(box.scale - dialog.scale) < 0.01, `message box scaled ${box.scale}, dialog ${dialog.scale}`);
  await page.tap('[data-message-box] [data-control-id="1"]');
  await waitForIdle(page);
  assert.equal(await page.$('[data-message-box]'), null);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('on a phone, a nested dialog opens in view over its owner', async () => {
  const page = await openPage(session.browser, session.server.base + 'Orbitra2.html', { viewport: phone });
  await page.tap(control(103, 107));
  await page.waitForSelector('.dialog[data-dialog-id="101"]:not([hidden])');
  await waitForIdle(page);
  const shown = await shownBoxes(page);
  assertFitsPhone(shown, 'the nested dialog');
  assert.deepEqual(shown.boxes.map((b) => b.id).sort(), ['101', '103']);
  await page.close();
});

test('turned sideways, the phone shows the dialog again inside the screen', async () => {
  const page = await openPage(session.browser, session.server.base + 'Kalendo2.html', { viewport: phone });
  const upright = await shownBoxes(page);
  const scaleOf = () => document.querySelector('.dialog:not([hidden])').dataset.scale;
  const uprightScale = await page.evaluate(scaleOf);
  await page.setViewport({ ...phone, width: phone.height, height: phone.width });
  // The new width is laid out before the page hears of it: wait until the
  // page has placed its dialog again.
  await page.waitForFunction(`(${scaleOf})() !== ${JSON.stringify(uprightScale)}`, { polling: 20 });
  const { screen, boxes } = await shownBoxes(page);
  const b = boxes[0];
  assert.ok(b.left >= 0 && b.top >= 0 && b.right <= screen.width && b.bottom <= screen.height, JSON.stringify(b));
  assert.ok(Math.abs(b.scale - b.heightScale) < 0.01);
  assert.notEqual(b.scale, upright.boxes[0].scale);
  await page.close();
});

test('on a phone, the console terminal fits the width', async () => {
  const page = await session.browser.newPage();
  await page.setViewport(phone);
  await page.goto(session.server.base + 'Horizal2.html');
  // The program has written its first prompt.
  await page.waitForFunction(() => {
    const b = Orrerix.term.buffer.active;
    for (let k = 0; k < b.length; ++k) if (b.getLine(k).translateToString(true).startsWith('Enter ')) return true;
    return false;
  }, { polling: 20 });
  const fit = await page.evaluate(() => ({
    right: document.querySelector('.xterm-screen').getBoundingClientRect().right,
    scrollWidth: document.scrollingElement.scrollWidth, cols: Orrerix.term.cols,
  }));
  assert.ok(fit.right <= phone.width && fit.scrollWidth <= phone.width, JSON.stringify(fit));
  assert.ok(fit.cols >= 30, `${fit.cols} columns`);
  await page.close();
});

test('a desktop-sized window keeps the dialog at its own size and place', async () => {
  const page = await openPage(session.browser, session.server.base + 'Zoomet2.html');
  const { boxes } = await shownBoxes(page);
  assert.equal(boxes[0].scale, 1);
  const placed = await page.$eval('.dialog[data-dialog-id="100"]', (d) => {
    const r = d.getBoundingClientRect();
    return { transform: d.style.transform, shift: [r.left - d.offsetLeft, r.top - d.offsetTop] };
  });
  assert.deepEqual(placed, { transform: '', shift: [0, 0] });
  await page.close();
});
