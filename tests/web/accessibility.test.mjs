// What a screen reader finds in the pages: the browser's own accessibility
// tree of every dialog page, with every control named as the golden table
// beside the layouts says, the message box as an alert dialog with its
// text, and a focus moved by the browser taken by the program as a Tab.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { browserSession, control, openPage, requirements, site, typeInto, valueOf, waitForIdle } from './support.mjs';

const env = await requirements();
const session = browserSession(env);

const here = path.dirname(fileURLToPath(import.meta.url));
// "<Program>_<template>" -> [[id, class, name]] in template order.
const golden = new Map();
for (const line of fs.readFileSync(path.join(here, '..', 'layouts', 'accessible_names.golden'), 'utf8').split('\n')) {
  const m = /^(\S+) (\d+) (-?\d+) (\S+) (".*")$/.exec(line);
  if (!m) continue;
  if (!golden.has(m[1])) golden.set(m[1], []);
  golden.get(m[1]).push([m[3], m[4], JSON.parse(m[5])]);
}

// Every page of the site that shows a dialog (the console tool's does not).
const pages = fs.readdirSync(site).filter((f) => f.endsWith('.html') &&
  fs.readFileSync(path.join(site, f), 'utf8').includes('dialog_page.bundle.js'));

// The accessibility node the browser made of an element.
const axNode = (page, element) => page.accessibility.snapshot({ root: element, interestingOnly: false });

test('every field and button of every dialog page is named by the rule', async () => {
  assert.ok(pages.length >= 18, pages.join(' '));
  for (const file of pages) {
    const page = await openPage(session.browser, session.server.base + file);
    await waitForIdle(page);
    const { program, id } = await page.evaluate(() => ({
      program: document.body.dataset.program,
      id: document.querySelector('.dialog:not([hidden])').dataset.dialogId,
    }));
    const names = golden.get(`${program}_${id}`);
    assert.ok(names, `${file}: ${program}_${id} is not in the golden table`);
    const dialog = await page.$('.dialog:not([hidden])');
    const node = await axNode(page, dialog);
    assert.equal(node.role, 'dialog', file);
    assert.equal(node.name, names[0][2], file);
    assert.equal(await dialog.evaluate((e) => e.getAttribute('aria-modal')), 'true', file);
    for (const [cid, cls, name] of names.slice(1)) {
      if (cls !== 'EDIT' && cls !== 'BUTTON') continue;
      for (const element of await page.$$(control(id, cid))) {
        const ax = await axNode(page, element);
        if (cls === 'EDIT') {
          assert.equal(ax.role, 'textbox', `${file} ${cid}`);
          assert.ok(ax.name, `${file}: field ${cid} has no name`);
        }
        if (ax.role === 'textbox' || ax.role === 'button') assert.equal(ax.name, name, `${file} ${cid}`);
      }
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('the message box is an alert dialog with its text as description', async () => {
  const page = await openPage(session.browser, session.server.base + 'Zoomet2.html');
  await typeInto(page, control(100, 102), '1000');
  await typeInto(page, control(100, 103), '0');
  await page.click(control(100, 106));
  const box = await page.waitForSelector('[data-message-box]');
  await waitForIdle(page);
  const ax = await axNode(page, box);
  assert.equal(ax.role, 'alertdialog');
  assert.equal(ax.name, 'Error');
  assert.equal(ax.description, 'Enter a number above zero.');
  await page.close();
});

// A screen reader moves the browser's focus onto a button: Space then
// presses that button, where it once typed into the field before it.
test('a focus moved by the browser is the program\'s focus', async () => {
  const page = await openPage(session.browser, session.server.base + 'Zoomet2.html');
  await typeInto(page, control(100, 102), '1000');
  await typeInto(page, control(100, 103), '25');
  await page.$eval(control(100, 106), (b) => b.focus());
  await waitForIdle(page);
  await page.keyboard.press('Space');
  await waitForIdle(page);
  assert.equal(await valueOf(page, control(100, 103)), '25');
  assert.equal(await valueOf(page, control(100, 104)), '40');
  assert.ok(await page.$eval(control(100, 106), (b) => b.classList.contains('focused')));
  await page.close();
});
