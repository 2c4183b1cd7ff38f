// The browser pages against a minimal Emscripten page built with the same
// flags, side by side in headless Chromium: each page's size (all it fetched
// to become interactive, and its program's wasm and glue), and its time
// to interactive (from the start of navigation to the moment its program
// first waits for input; the minimal page's, to the moment its program has
// run). Each round loads every page once, in a fresh browser context (an
// empty cache), in an order rotated from round to round; the results are
// medians with their range, and ratios to the minimal page of the same round.
//   node bench/web_bench.mjs --site DIR --minimal DIR [--rounds N] [--markdown FILE] [page...]
import fs from 'node:fs';
import path from 'node:path';

import { launch, requirements, serve } from '../tests/web/support.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const k = args.indexOf(name);
  if (k < 0) return fallback;
  const value = args[k + 1];
  args.splice(k, 2);
  return value;
};
const site = path.resolve(option('--site', 'build-web/site'));
const minimalDir = path.resolve(option('--minimal', path.join(site, 'bench')));
// Loads on this shared machine vary by a third from one to the next, so the
// medians take many rounds to settle.
const rounds = Number(option('--rounds', '31'));
const markdown = option('--markdown', '');
const pages = args.length ? args : ['Zoomet2', 'Wandrel', 'Orbiview2', 'index'];

// What the pages are to meet.
const wasmGoalKiB = 200;
const interactiveGoalRatio = 1.3;

const env = await requirements();
for (const f of ['minimal_web.html', 'minimal_web.js', 'minimal_web.wasm'])
  if (!fs.existsSync(path.join(minimalDir, f))) {
    console.error(`web_bench: no ${f} in ${minimalDir} (the orrerix_minimal_web target of the web build)`);
    process.exit(1);
  }

// The minimal page is served beside the site, under /minimal/.
const minimalTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const handlers = {};
for (const f of fs.readdirSync(minimalDir).filter((f) => f.startsWith('minimal_web.')))
  handlers['/minimal/' + f] = (req, res) =>
    res.writeHead(200, { 'Content-Type': minimalTypes[path.extname(f)] || 'application/octet-stream' })
      .end(fs.readFileSync(path.join(minimalDir, f)));

const server = await serve(site, handlers);
const browser = await launch(env);

const entries = [{ name: 'minimal page', url: 'minimal/minimal_web.html', dir: minimalDir, program: 'minimal_web' }]
  .concat(pages.map((p) => ({
    name: p === 'index' ? 'index (Skydeck)' : p, url: p + '.html', dir: site, program: p === 'index' ? 'Skydeck' : p,
  })));

// One load: its time to interactive and the bytes it fetched until then.
async function load(url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(server.base + url);
    await page.waitForFunction(() => performance.getEntriesByName('interactive').length > 0, { polling: 10 });
    return await page.evaluate(() => {
      const mark = performance.getEntriesByName('interactive')[0].startTime;
      const fetched = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
        .filter((e) => e.startTime <= mark);
      return { ms: mark, bytes: fetched.reduce((sum, e) => sum + e.encodedBodySize, 0) };
    });
  } finally {
    await context.close();
  }
}

const times = entries.map(() => []);
const ratios = entries.map(() => []);
const weights = [];
try {
  // One load of each first, not counted but for its bytes: Chromium's own
  // start-up.
  for (const e of entries) weights.push((await load(e.url)).bytes);
  for (let r = 0; r < rounds; ++r) {
    const round = [];
    for (let i = 0; i < entries.length; ++i) {
      const k = (i + r) % entries.length;
      round[k] = (await load(entries[k].url)).ms;
    }
    round.forEach((t, k) => {
      times[k].push(t);
      ratios[k].push(t / round[0]);
    });
  }
} finally {
  await browser.close();
  await server.close();
}

function summary(values) {
  const v = [...values].sort((a, b) => a - b);
  const n = v.length;
  return { median: n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, min: v[0], max: v[n - 1] };
}
const cell = (s, digits) => `${s.median.toFixed(digits)} (${s.min.toFixed(digits)}-${s.max.toFixed(digits)})`;
const kib = (file) => fs.statSync(file).size / 1024;

let missed = 0;
let table = '## Browser pages in headless Chromium\n\n';
table += `Medians of ${rounds} rounds (min-max), order rotated each round, each load in a fresh browser ` +
  'context. Time to interactive runs from the start of navigation to the first wait for input; ratios are ' +
  'to the minimal Emscripten page of the same round, built with the same flags.\n\n';
table += '| page | fetched, KiB | wasm, KiB | glue, KiB | to interactive, ms | ratio | targets |\n' +
  '|---|---|---|---|---|---|---|\n';
entries.forEach((e, k) => {
  const wasm = kib(path.join(e.dir, e.program + '.wasm'));
  const glue = kib(path.join(e.dir, e.program + '.js'));
  let targets = 'yardstick';
  if (k > 0) {
    const light = wasm <= wasmGoalKiB;
    const quick = summary(ratios[k]).median <= interactiveGoalRatio;
    targets = `${light ? 'size ok' : 'WASM HEAVY'}, ${quick ? 'interactive ok' : 'INTERACTIVE SLOW'}`;
    missed += !light + !quick;
  }
  table += `| ${e.name} | ${(weights[k] / 1024).toFixed(1)} | ${wasm.toFixed(1)} | ${glue.toFixed(1)} | ${cell(summary(times[k]), 1)} | ` +
    `${cell(summary(ratios[k]), 2)} | ${targets} |\n`;
});
table += `\nTargets: wasm at most ${wasmGoalKiB} KiB, interactive in at most ${interactiveGoalRatio}x the ` +
  `minimal page: ${missed ? missed + ' missed' : 'all met'}.\n\n`;

process.stdout.write(table);
if (markdown) {
  fs.mkdirSync(path.dirname(path.resolve(markdown)), { recursive: true });
  fs.appendFileSync(markdown, table);
}
