// A calculator's page in a real browser: its dialog laid out in dialog units,
// the Calculate flow, the zero message, and the keys, each checked against
// the headless run of the Linux build of the same source.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  browserSession, control, dialogScreenshot, headless, messageBox, openPage, press, requirements,
  transcriptOf, typeInto, valueOf, waitForIdle,
} from './support.mjs';

const env = await requirements(['Calculators/Zoomet2']);
const session = browserSession(env);

const field = (id) => control(100, id);
const withoutTexts = (lines) => lines.filter((l) => !l.startsWith('text '));

test('the dialog is laid out in dialog units of the page font, as the template says', async () => {
  const page = await openPage(session.browser, session.server.base + 'Zoomet2.html');
  assert.equal(await page.title(), 'Magnification');
  const units = await page.evaluate(() => Orrerix.baseUnits);
  assert.ok(units.x > 0 && units.y > 0);
  const round = (du, base, per) => Math.sign(du * base) * Math.floor((Math.abs(du * base) + per / 2) / per);
  const dump = headless('Calculators/Zoomet2', 'dump\n').filter((l) => l.startsWith('control '));
  const shown = await page.$$eval('.dialog[data-dialog-id="100"] .control', (cs) => cs.map((c) => ({
    id: c.dataset.controlId, tag: c.tagName, left: c.offsetLeft, top: c.offsetTop,
    width: c.offsetWidth, height: c.offsetHeight, text: c.tagName === 'INPUT' ? c.value : c.textContent,
  })));
  assert.equal(shown.length, dump.length);
  const tags = { STATIC: 'DIV', EDIT: 'INPUT', BUTTON: 'BUTTON' };
  dump.forEach((line, k) => {
    const [, id, cls, x, y, w, h] = line.split(' ');
    const e = shown[k];
    assert.equal(e.id, id);
    assert.equal(e.tag, tags[cls]);
    assert.deepEqual([e.left, e.top, e.width, e.height],
      [round(+x, units.x, 4), round(+y, units.y, 8), round(+w, units.x, 4), round(+h, units.y, 8)], line);
    const caption = JSON.parse(line.slice(line.indexOf('"'))).replace(/&(.)/g, '$1');
    assert.equal(e.text, caption);
  });
  await dialogScreenshot(page, 'web-zoomet2');
  await page.close();
});

test('Calculate gives the result of the headless run, and the zero message', async () => {
  const page = await openPage(session.browser, session.server.base + 'Zoomet2.html');
  await typeInto(page, field(102), '1000');
  await typeInto(page, field(103), '25');
  await press(page, field(106));
  assert.equal(await valueOf(page, field(104)), '40');

  // A zero input: the message box of the headless run, modal over the dialog.
  await typeInto(page, field(103), '0');
  await press(page, field(106));
  const script = 'type 102 1000\ntype 103 25\nclick 106\ntext 104\ntype 103 0\nclick 106\nclick 105\n';
  const expected = headless('Calculators/Zoomet2', script);
  assert.ok(expected.includes('text 104 40'));
  const message = expected.find((l) => l.startsWith('message '));
  const [, caption, text] = /^message (".*") (".*") \d+$/.exec(message).slice(0);
  assert.deepEqual(await messageBox(page), { caption: JSON.parse(caption), text: JSON.parse(text) });
  assert.equal(await page.$eval('.dialog[data-dialog-id="100"]', (d) => d.inert), true);
  await dialogScreenshot(page, 'web-zoomet2-message');
  await page.click('[data-message-box] [data-control-id="1"]');
  await waitForIdle(page);
  assert.equal(await page.$('[data-message-box]'), null);
  assert.equal(await page.$eval('.dialog[data-dialog-id="100"]', (d) => d.inert), false);

  await press(page, field(105));
  await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, { polling: 20 });
  assert.deepEqual(await transcriptOf(page), withoutTexts(expected));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Tab, Alt+letter, Enter and Esc go through the dialog manager as headless', async () => {
  const page = await openPage(session.browser, session.server.base + 'Zoomet2.html');
  // The first tab stop has the focus; Tab moves on with the text selected.
  assert.equal(await page.evaluate(() => document.activeElement.dataset.controlId), '102');
  await page.keyboard.type('1000');
  await page.keyboard.press('Tab');
  await waitForIdle(page);
  await page.keyboard.type('25');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Alt');
  await waitForIdle(page);
  assert.equal(await valueOf(page, field(104)), '40');
  // Alt+C pressed Calculate, which now has the focus: Enter presses it again.
  assert.equal(await page.evaluate(() => document.activeElement.dataset.controlId), '106');
  await page.keyboard.press('Enter');
  await waitForIdle(page);
  // Esc sends Cancel, which the calculator does not handle: it stays open.
  await page.keyboard.press('Escape');
  await waitForIdle(page);
  assert.equal(await page.$eval('.dialog[data-dialog-id="100"]', (d) => d.hidden), false);
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyE');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, { polling: 20 });

  const expected = headless('Calculators/Zoomet2',
    'type 102 1000\nkey Tab\ntype 103 25\nkey Alt+c\nkey Enter\nkey Esc\nkey Alt+e\n');
  assert.deepEqual(await transcriptOf(page), expected);
  await page.close();
});

test('in an edit field the arrow keys move the caret, not the focus', async () => {
  const page = await openPage(session.browser, session.server.base + 'Zoomet2.html');
  await typeInto(page, field(102), '1234');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await waitForIdle(page);
  const state = await page.evaluate(() => ({
    id: document.activeElement?.dataset.controlId, caret: document.activeElement?.selectionStart,
  }));
  assert.deepEqual(state, { id: '102', caret: 2 });
  assert.deepEqual(page.errors, []);
  await page.close();
});
