// Every page under its own Content-Security-Policy (the meta tag the build
// writes): each page of the site starts, registers its service worker and
// reports no violation and no console error; the console's terminal keeps
// its styles; a calculator computes; and a
// downloader's image from a host the policy does not list is never asked for.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  browserSession, control, press, requirements, serve, site, sitePages, typeInto, valueOf,
} from './support.mjs';

const env = await requirements();
// The downloaders' services, the only other hosts a page may load from.
const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const serviceHosts = [...fs.readFileSync(path.join(sourceRoot, 'downloaders', 'hosts.h'), 'utf8')
  .matchAll(/"(https:\/\/[^"]+)"/g)].map((m) => m[1]);
const session = browserSession(env);

// Opens a page with its violations and console errors kept from the first
// script on; resolves once its program is up (a dialog, or the console's
// prompt) and its service worker is active.
async function openWatched(name) {
  const page = await session.browser.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(`page error: ${e}`));
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(`console: ${m.text()}`); });
  await page.exposeFunction('reportViolation', (v) => page.problems.push(`violation: ${v}`));
  await page.evaluateOnNewDocument(() => document.addEventListener('securitypolicyviolation',
    (e) => window.reportViolation(`${e.effectiveDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`)));
  await page.goto(session.server.base + name);
  if (name === 'Horizal2.html') {
    await page.waitForFunction(() => {
      const b = Orrerix.term?.buffer.active;
      for (let k = 0; b && k < b.length; ++k) if (b.getLine(k).translateToString(true).startsWith('Enter ')) return true;
      return false;
    }, { polling: 20 });
  } else {
    await page.waitForSelector('.dialog:not([hidden])');
  }
  await page.evaluate(() => navigator.serviceWorker.ready);
  return page;
}

test('every page carries a strict policy before its first script', () => {
  for (const name of sitePages()) {
    const html = fs.readFileSync(path.join(site, name), 'utf8');
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(html);
    assert.ok(meta, name);
    assert.ok(meta.index < html.indexOf('<script'), `${name}: the policy comes after a script`);
    const policy = Object.fromEntries(meta[1].split(';').map((d) => d.trim().split(/\s+/)).map(([k, ...v]) => [k, v]));
    assert.deepEqual(policy['default-src'], ["'none'"], name);
    for (const directive of ['script-src', 'style-src'])
      for (const loose of ["'unsafe-inline'", "'unsafe-eval'", '*', 'data:', 'blob:'])
        assert.ok(!policy[directive].includes(loose), `${name}: ${directive} ${loose}`);
    for (const directive of ['img-src', 'connect-src'])
      assert.deepEqual(policy[directive], ["'self'", ...serviceHosts], `${name}: ${directive}`);
    assert.deepEqual(policy['base-uri'], ["'none'"], name);
    assert.deepEqual(policy['form-action'], ["'none'"], name);
  }
});

test('every page starts under its policy with no violation', async (t) => {
  for (const name of sitePages()) {
    await t.test(name, async () => {
      const page = await openWatched(name);
      assert.deepEqual(page.problems, []);
      await page.close();
    });
  }
});

test("the console's terminal takes its own styles under the policy", async () => {
  const page = await openWatched('Horizal2.html');
  const styles = await page.evaluate(() => {
    const rows = getComputedStyle(document.querySelector('.xterm-rows'));
    const cell = getComputedStyle(document.querySelector('.xterm-rows span'));
    return [rows.fontFamily.includes('Liberation Mono'), rows.fontSize, cell.display];
  });
  assert.deepEqual(styles, [true, '14px', 'inline-block']);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a calculator computes under the policy', async () => {
  const page = await openWatched('Zoomet2.html');
  await typeInto(page, control(100, 102), '1000');
  await typeInto(page, control(100, 103), '25');
  await press(page, control(100, 106));
  assert.equal(await valueOf(page, control(100, 104)), '40');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("a downloader's image from a host the policy does not list is blocked", async () => {
  // Another origin with an image: the page may not even ask it.
  const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==', 'base64');
  const other = await serve(site, { '/map.png': (req, res) => res.writeHead(200, { 'Content-Type': 'image/png' }).end(png) });
  try {
    const page = await openWatched('Orbiview2.html');
    const result = await page.evaluate((url) => Orrerix.loadImage(url, 'map.png', 20000, 20000), other.base + 'map.png');
    assert.notEqual(result, await page.evaluate(() => OrrerixCodes.IMAGE.shown));
    assert.deepEqual(other.requests, []);
    assert.ok(page.problems.some((p) => p.startsWith('violation: connect-src ' + other.base)), page.problems.join('\n'));
    await page.close();
  } finally {
    await other.close();
  }
});
