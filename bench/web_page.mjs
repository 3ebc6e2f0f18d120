// Times the browser build in headless Chromium against the native program,
// same machine, same run: navigation to the first drawing, and "v" at skip 0
// on the bundled map typed inside the page (driver, core and canvas paint)
// beside the native viewer's "v" (whole runs with and without ROUNDS more
// "v" lines: the difference of their medians over ROUNDS). bench/web runs it.
//   node bench/web_page.mjs SITE_FOLDER NATIVE_VIEWER [ROUNDS]
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveStatic } from '../tools/serve_static.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const puppeteer = createRequire(path.join(repository, 'tests/web/package.json'))('puppeteer-core');
const [site, viewer, roundsText = '15'] = process.argv.slice(2);
const rounds = Number(roundsText);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serveStatic(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, args: process.getuid() === 0 ? ['--no-sandbox'] : [],
});

const firstDrawing = [];
let pageView = [], coreView = [];
for (let round = 0; round < Math.min(rounds, 7); ++round) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  await page.goto(url);
  await page.waitForSelector('#picture[data-drawings="1"]');
  firstDrawing.push(await page.evaluate(() => performance.getEntriesByName('ridgeview-first-drawing')[0].startTime));
  if (round === 0) {
    // feed() is the page's own handling of a typed line; viewer._rv_feed
    // the driver and the core alone.
    [pageView, coreView] = await page.evaluate((n) => {
      feed('sk0');
      const whole = [], core = [];
      for (let i = 0; i < n; ++i) {
        const start = performance.now();
        feed('v');
        whole.push(performance.now() - start);
      }
      for (let i = 0; i < n; ++i) {
        viewer.HEAPU8.set([118], viewer._rv_line_buffer(1));  // "v"
        const start = performance.now();
        viewer._rv_feed();
        core.push(performance.now() - start);
      }
      return [whole, core];
    }, rounds);
  }
  await page.close();
}
await browser.close();
server.close();

// The native viewer, output to a pipe: no picture is shown, "v" draws in memory.
const folder = mkdtempSync(path.join(os.tmpdir(), 'ridgeview-bench-'));
for (const name of ['jacksboro.map', 'jacksboro.trails']) copyFileSync(path.join(repository, 'examples', name), path.join(folder, name));
function nativeRun(views) {
  const input = ['jacksboro.map', 'jacksboro.trails', 'sk0', ...Array(views).fill('v'), 'q', ''].join('\n');
  const start = process.hrtime.bigint();
  execFileSync(path.resolve(viewer), { cwd: folder, input, stdio: ['pipe', 'ignore', 'inherit'] });
  return Number(process.hrtime.bigint() - start) / 1e6;
}
const withViews = [], without = [];
for (let round = 0; round < 7; ++round) {
  withViews.push(nativeRun(rounds));
  without.push(nativeRun(0));
}
const nativeView = (median(withViews) - median(without)) / rounds;
rmSync(folder, { recursive: true, force: true });

const ms = (value) => `${value.toFixed(2)} ms`;
const ratio = (value) => (value / nativeView).toFixed(2);
console.log('| measure | page | native | page ÷ native |');
console.log('|---|---|---|---|');
console.log(`| navigation to the first drawing (median of ${firstDrawing.length} loads) | ${ms(median(firstDrawing))} | | |`);
console.log(`| "v" at skip 0, bundled map, the typed line in the page: core, console, canvas (median of ${rounds}) | ${ms(median(pageView))} | ${ms(nativeView)} | ${ratio(median(pageView))} |`);
console.log(`| "v" at skip 0, bundled map, the core alone (median of ${rounds}) | ${ms(median(coreView))} | ${ms(nativeView)} | ${ratio(median(coreView))} |`);
