// The console tool in a real browser: its page's terminal (xterm.js) runs the
// same dialogue as the Linux program, answers typed as on a terminal (each
// echoed under its prompt), the daylight saving key taken at once without
// echo; the screen holds what the Linux program writes through a pipe.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';

import {
  browserSession, piped, requirements, screenshot,
} from './support.mjs';

const env = await requirements(['Calculators/Horizal2']);
const session = browserSession(env);

// The worked example: 2010-06-21 at longitude 0, latitude 51.5, offset 0.
const answers = ['2010', '6', '21', '0', '51.5', '0'];

// Every line of the terminal, scrolled-off ones included, without the
// blanks after the last text.
const screenOf = (page) => page.evaluate(() => {
  const buffer = Orrerix.term.buffer.active, lines = [];
  for (let k = 0; k < buffer.length; ++k) lines.push(buffer.getLine(k).translateToString(true));
  while (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
});

test('the worked example, typed into the terminal', async () => {
  // Through a pipe each answer is a line: the key answers too.
  const output = piped('Calculators/Horizal2', answers.join('\n') + '\nn\nx\n').split('\n');
  if (output[output.length - 1] === '') output.pop();
  // On the terminal each typed answer stands under its prompt.
  const expected = [];
  let asked = 0;
  for (const line of output) {
    expected.push(line);
    if (line.startsWith('Enter ')) expected.push(answers[asked++]);
  }
  assert.equal(asked, answers.length);
  assert.ok(expected.includes('The Sun will rise at approx. 03:42 UT - this is 03:42 in local time.'));

  const page = await session.browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(session.server.base + 'Horizal2.html');
  await page.waitForSelector('.xterm-helper-textarea');
  await page.focus('.xterm-helper-textarea');
  // Keys typed ahead wait for the program, as on a terminal.
  for (const a of answers) {
    await page.keyboard.type(a);
    await page.keyboard.press('Enter');
  }
  await page.keyboard.type('n');
  await page.waitForFunction((last) => {
    const b = Orrerix.term.buffer.active;
    for (let k = 0; k < b.length; ++k) if (b.getLine(k).translateToString(true) === last) return true;
    return false;
  }, { polling: 20 }, expected[expected.length - 1]);
  assert.deepEqual(await screenOf(page), expected);
  await screenshot(page, 'web-horizal2');

  // Any key but Enter ends the program.
  await page.keyboard.type('x');
  await page.waitForFunction(() => document.body.dataset.exitCode === '0', { polling: 20 });
  const screen = await screenOf(page);
  assert.equal(screen[screen.length - 1], '[Horizal2 has ended. Reload the page to start it again.]');
  assert.deepEqual(errors, []);
  await page.close();
});
