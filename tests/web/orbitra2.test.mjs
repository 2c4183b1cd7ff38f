// The orbital period tool in a real browser: its start dialog opens the
// calculator and the object masses as nested modal dialogs; the start dialog
// takes no input while one is open and takes it back after, and everything
// matches the headless run of the Linux build.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  browserSession, control, dialogScreenshot, headless, openPage, press, requirements, transcriptOf,
  typeInto, valueOf, waitForIdle,
} from './support.mjs';

const env = await requirements(['Calculators/Orbitra2']);
const session = browserSession(env);

const inert = (page, id) => page.$eval(`.dialog[data-dialog-id="${id}"] > .client`, (c) => c.inert);

test('nested modal dialogs, as headless', async () => {
  const script = 'click 107\ntype 108 1.989e30\ntype 109 149597870\nclick 114\n' +
                 'text 110\ntext 111\ntext 112\ntext 113\nclick 104\nkey Alt+o\nclick 115\nclick 105\n';
  const expected = headless('Calculators/Orbitra2', script);
  const results = Object.fromEntries(expected.filter((l) => l.startsWith('text '))
    .map((l) => [l.split(' ')[1], l.split(' ').slice(2).join(' ')]));

  const page = await openPage(session.browser, session.server.base + 'Orbitra2.html');
  await press(page, control(103, 107));
  assert.equal(await inert(page, 103), true);
  assert.equal(await page.title(), 'Orbital period');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.controlId), '108');
  await dialogScreenshot(page, 'web-orbitra2-nested');
  await typeInto(page, control(101, 108), '1.989e30');
  await typeInto(page, control(101, 109), '149597870');
  await press(page, control(101, 114));
  for (const id of ['110', '111', '112', '113']) assert.equal(await valueOf(page, control(101, id)), results[id]);
  await press(page, control(101, 104));
  assert.equal(await page.$('.dialog[data-dialog-id="101"]'), null);
  assert.equal(await inert(page, 103), false);

  // The mnemonic opens the masses dialog; its Close returns to the start.
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyO');
  await page.keyboard.up('Alt');
  await waitForIdle(page);
  assert.equal(await page.title(), 'Object masses');
  await press(page, control(102, 115));
  assert.equal(await page.title(), 'Orbital period');
  await press(page, control(103, 105));
  await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, { polling: 20 });
  assert.deepEqual(await transcriptOf(page), expected.filter((l) => !l.startsWith('text ')));
  assert.deepEqual(page.errors, []);
  await page.close();
});
