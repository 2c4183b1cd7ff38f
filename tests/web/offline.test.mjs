// The suite offline: one visit of the launcher keeps every file of the site
// in a cache named by the suite's version (the suite's older caches are
// removed, an updated service worker replaces the cache), and then, with the
// site's server gone and the browser offline, every tool opens and a
// downloader says that there is no network.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  control, launch, messageBox, openPage, press, requirements, serve, site, sitePages, typeInto,
} from './support.mjs';

const env = await requirements();
const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const version = /project\(OrrerixV2 VERSION ([0-9.]+)/.exec(
  fs.readFileSync(path.join(sourceRoot, 'CMakeLists.txt'), 'utf8'))[1];

// The service worker as served; the update test serves a changed one.
let worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
const builtCache = /const CACHE = '([^']+)'/.exec(worker)[1];
let server, browser;
before(async () => {
  server = await serve(site, {
    '/sw.js': (req, res) => res.writeHead(200, { 'Content-Type': 'text/javascript' }).end(worker),
  });
  browser = await launch(env);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const cacheNames = (page) => page.evaluate(() => caches.keys());
const cachedFiles = (page, name) => page.evaluate(async (name) =>
  (await (await caches.open(name)).keys()).map((r) => decodeURIComponent(new URL(r.url).pathname.slice(1))).sort(),
name);

test('one visit keeps the whole site; an update replaces the cache', async () => {
  assert.ok(builtCache.startsWith(`orrerix-v${version}-`), builtCache);
  // An older build's cache and another application's, from before.
  const seed = await browser.newPage();
  await seed.goto(server.base + 'DocumentationV2.txt');
  await seed.evaluate(async () => {
    await (await caches.open('orrerix-v1.9.0-0123456789ab')).put('old.txt', new Response('old'));
    await (await caches.open('another-application')).put('kept.txt', new Response('kept'));
  });
  await seed.close();

  const page = await openPage(browser, server.base);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async (name) => (await caches.keys()).includes(name) &&
    !(await caches.keys()).some((n) => n.startsWith('orrerix-v1.')), { polling: 50 }, builtCache);
  assert.deepEqual((await cacheNames(page)).sort(), ['another-application', builtCache].sort());
  const served = fs.readdirSync(site).filter((f) => f !== 'sw.js').sort();
  assert.deepEqual(await cachedFiles(page, builtCache), served);

  // A new build: its worker's cache takes the place of this one.
  const updated = builtCache.replace(/-[0-9a-f]+$/, '-feedfacecafe');
  worker = worker.replace(builtCache, updated);
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await page.waitForFunction(async (updated, old) => {
    const names = await caches.keys();
    return names.includes(updated) && !names.includes(old);
  }, { polling: 50 }, updated, builtCache);
  assert.deepEqual(await cachedFiles(page, updated), served);
  await page.close();
});

test('with the server gone and the browser offline, every tool opens', async (t) => {
  await server.close();
  const offlinePage = async (name) => {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(String(e)));
    await page.setOfflineMode(true);
    await page.goto(server.base + name);
    return page;
  };
  for (const name of sitePages()) {
    await t.test(name, async () => {
      const page = await offlinePage(name);
      if (name === 'Horizal2.html') {
        await page.waitForFunction(() => {
          const b = Orrerix.term.buffer.active;
          for (let k = 0; k < b.length; ++k) if (b.getLine(k).translateToString(true).startsWith('Enter ')) return true;
          return false;
        }, { polling: 20 });
      } else {
        await page.waitForSelector('.dialog:not([hidden])');
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  await t.test('a download says there is no network', async () => {
    const page = await offlinePage('Orbiview2.html');
    await page.waitForSelector('.dialog:not([hidden])');
    await typeInto(page, control(101, 103), '25544');
    await press(page, control(101, 104));
    assert.deepEqual(await messageBox(page), { caption: 'Error', text: 'Download failed: no network' });
    await page.close();
  });
});
