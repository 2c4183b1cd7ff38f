// The downloaders in a real browser: the image from its address shows in the
// page's viewer, the typed satellite number percent-encoded as on the
// desktop, and a failed load gives the "Error" message with its reason. The
// services' hosts are routed to the tests' own loopback server (?route=),
// as the headless runs they are compared with are (route).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  control, headlessAsync, launch, messageBox, openPage, press, requirements, screenshot, serve, site,
  transcriptOf, typeInto, waitForIdle,
} from './support.mjs';

const env = await requirements(['Calculators/Orbiview2', 'Calculators/Coronet2', 'Calculators/Ovalcast2']);

// A 2 x 2 red PNG, the "map" the satellite service answers with.
const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==', 'base64');
// Requests to /pmap/ never get an answer (the auroral maps' server hangs).
const hanging = [];
let server, browser, work;
before(async () => {
  server = await serve(site, {
    '/orbitdisplay.aspx': (req, res) => res.writeHead(200, { 'Content-Type': 'image/png' }).end(png),
    '/pmap/gif/pmapN.gif': (req, res) => hanging.push(res),
  });
  browser = await launch(env);
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'orrerix-web-downloads-'));
});
after(async () => {
  for (const res of hanging) res.destroy();
  await browser?.close();
  await server?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

const origin = () => server.base.replace(/\/$/, '');

test('the satellite map shows in the page, its number percent-encoded', async () => {
  const typed = '25544 x&y=1#';
  const expected = await headlessAsync('Calculators/Orbiview2',
    `route www.heavens-above.com ${origin()}\ntype 103 ${typed}\nclick 104\nclick 102\n`, work);
  const download = expected.find((l) => l.startsWith('download '));
  assert.match(download, /satid=25544%20x%26y%3D1%23" "latestsat.bmp" ok$/);

  const page = await openPage(browser, server.base + 'Orbiview2.html?route=www.heavens-above.com');
  await typeInto(page, control(101, 103), typed);
  const before = server.requests.length;
  await press(page, control(101, 104));
  const image = await page.waitForSelector('[data-viewer] img');
  assert.equal(await image.evaluate((img) => img.naturalWidth), 2);
  const asked = server.requests.slice(before).find((r) => r.startsWith('/orbitdisplay.aspx'));
  assert.equal(asked, '/orbitdisplay.aspx' + download.split('"')[1].split('/orbitdisplay.aspx')[1]);
  assert.equal(await page.$eval('[data-viewer] .title', (t) => t.textContent), 'latestsat.bmp');
  await screenshot(page, 'web-orbiview2');

  await press(page, control(101, 102));
  await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, { polling: 20 });
  assert.deepEqual(await transcriptOf(page), expected);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a failed load shows the Error message with its reason and opens nothing', async () => {
  // The tests' server has no solar images: every address answers 404.
  const expected = await headlessAsync('Calculators/Coronet2',
    `route soho.nascom.nasa.gov ${origin()}\nclick 102\n`, work);
  assert.ok(expected.some((l) => /^download ".*latest\.jpg" "latestsunwl\.bmp" failed$/.test(l)));

  const page = await openPage(browser, server.base + 'Coronet2.html?route=soho.nascom.nasa.gov');
  await press(page, control(101, 102));
  // A page sees no HTTP status of an image, only that none came.
  assert.deepEqual(await messageBox(page), { caption: 'Error', text: 'Download failed: the server sent no image' });
  await page.click('[data-message-box] [data-control-id="1"]');
  await waitForIdle(page);
  assert.equal(await page.$('[data-viewer]'), null);
  // The transcript of the headless run up to its message, whose reason is
  // the desktop's ("HTTP 404").
  const lines = await transcriptOf(page);
  const upToMessage = (ls) => ls.slice(0, ls.findIndex((l) => l.startsWith('message ')));
  assert.deepEqual(upToMessage(lines), upToMessage(expected));
  assert.ok(expected.includes('message "Error" "Download failed: HTTP 404" 0'));
  assert.ok(lines.includes('message "Error" "Download failed: the server sent no image" 0'));
  await page.close();
});

// Each downloader's first image, with its main dialog, the image's button and
// the exit button.
const downloaders = [
  { program: 'Coronet2', host: 'soho.nascom.nasa.gov', dialog: 101, fetch: 102, exit: 105 },
  { program: 'Ovalcast2', host: 'www.swpc.noaa.gov', dialog: 101, fetch: 102, exit: 10 },
  { program: 'Orbiview2', host: 'www.heavens-above.com', dialog: 101, fetch: 104, exit: 102, typed: [103, '25544'] },
];
const typedLine = (d) => (d.typed ? `type ${d.typed[0]} ${d.typed[1]}\n` : '');

// Runs `script` headless with the downloads' time limits divided by `divisor`.
async function headlessDivided(program, script, divisor) {
  process.env.ORRERIX_TEST_DOWNLOAD_TIME_DIVISOR = String(divisor);
  try {
    return await headlessAsync(program, script, work);
  } finally {
    delete process.env.ORRERIX_TEST_DOWNLOAD_TIME_DIVISOR;
  }
}

// Presses the image's button, takes the message box with OK and exits.
async function failedDownload(page, d) {
  if (d.typed) await typeInto(page, control(d.dialog, d.typed[0]), d.typed[1]);
  await press(page, control(d.dialog, d.fetch));
  const box = await messageBox(page);
  await page.click('[data-message-box] [data-control-id="1"]');
  await waitForIdle(page);
  await press(page, control(d.dialog, d.exit));
  await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, { polling: 20 });
  return box;
}

test('a host that cannot be reached: every downloader says so as the desktop does', async () => {
  for (const d of downloaders) {
    // Headless the host is sent to a name that never resolves; the page's
    // requests to it fail as an unknown name does.
    const expected = await headlessAsync(`Calculators/${d.program}`,
      `route ${d.host} https://orrerix-test.invalid\n${typedLine(d)}click ${d.fetch}\nclick ${d.exit}\n`, work);
    assert.ok(expected.includes('message "Error" "Download failed: host not found" 0'), expected.join('\n'));
    const page = await browser.newPage();
    await page.setRequestInterception(true);
    page.on('request', (r) => (new URL(r.url()).host === d.host ? r.abort('namenotresolved') : r.continue()));
    await page.goto(server.base + d.program + '.html');
    await page.waitForSelector('.dialog:not([hidden])');
    assert.deepEqual(await failedDownload(page, d), { caption: 'Error', text: 'Download failed: host not found' });
    assert.deepEqual(await transcriptOf(page), expected, d.program);
    await page.close();
  }
});

test('a server that never answers: "Downloading..." stays up to the time limit, then says why', async () => {
  const d = downloaders[1];
  const divisor = 20;  // 1.5 s to get an answer
  const expected = await headlessDivided(`Calculators/${d.program}`,
    `route ${d.host} ${origin()}\nclick ${d.fetch}\nclick ${d.exit}\n`, divisor);
  assert.ok(expected.includes('message "Error" "Download failed: timed out" 0'), expected.join('\n'));
  const page = await openPage(browser, server.base + `${d.program}.html?route=${d.host}&time-divisor=${divisor}`);
  const asked = hanging.length;
  // While the request waits, the progress window shows.
  const progress = page.waitForSelector('.dialog[data-dialog-id="104"]:not([hidden])');
  assert.deepEqual(await failedDownload(page, d), { caption: 'Error', text: 'Download failed: timed out' });
  await progress;
  assert.ok(hanging.length > asked);
  assert.deepEqual(await transcriptOf(page), expected);
  await page.close();
});
