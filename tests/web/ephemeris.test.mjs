// The planetary ephemeris and the Moon tool in a real browser with the clock
// fixed by the page's test hook (?clock=, as the headless clock command):
// "Set time to now", then Calculate, give every field and the transcript of
// the headless run of the Linux build.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  browserSession, dialogScreenshot, headless, openPage, press, requirements, transcriptOf,
} from './support.mjs';

const env = await requirements(['Calculators/Wandrel', 'Calculators/Moon']);
const session = browserSession(env);

const clock = '2024-03-20 12:34:56.789';
// Each tool: its dialog, the buttons pressed in order, its exit button.
const tools = [
  { program: 'Wandrel', dialog: 100, clicks: [127, 112, 105], exit: 104, picture: 'web-wandrel' },
  { program: 'Moon', dialog: 101, clicks: [1034, 1016], exit: 1035, picture: 'web-moon' },
];

for (const tool of tools) {
  test(`${tool.program}: now and Calculate at a fixed clock give the headless fields`, async () => {
    const script = [`clock ${clock}`, ...tool.clicks.map((id) => `click ${id}`), 'dump', `click ${tool.exit}`]
      .join('\n') + '\n';
    const expected = headless(`Calculators/${tool.program}`, script);
    const fields = expected.filter((l) => / EDIT /.test(l)).map((l) => {
      const [, id] = l.split(' ');
      return [id, JSON.parse(l.slice(l.indexOf('"')))];
    });
    assert.ok(fields.some(([, text]) => text !== ''), 'the headless run computed something');

    const page = await openPage(session.browser, `${session.server.base}${tool.program}.html?clock=${encodeURIComponent(clock)}`);
    const at = (id) => `.dialog[data-dialog-id="${tool.dialog}"]:not([hidden]) [data-control-id="${id}"]`;
    for (const id of tool.clicks) await press(page, at(id));
    const shown = await page.$$eval(`.dialog[data-dialog-id="${tool.dialog}"] input`,
                                    (inputs) => inputs.map((e) => [e.dataset.controlId, e.value]));
    assert.deepEqual(shown, fields);
    await dialogScreenshot(page, tool.picture);

    await press(page, at(tool.exit));
    await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, { polling: 20 });
    assert.deepEqual(await transcriptOf(page), expected.filter((l) => !l.startsWith('control ')));
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
