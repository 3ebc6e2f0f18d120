// Times "v" at skip 0 on the bundled map in two builds of the page in the
// same headless Chromium, alternately, so that the machine's load falls on
// both alike: the core alone (the driver's feed call), and the typed line
// in the page with its console and canvas. bench/web_against runs it.
//   node bench/web_against.mjs OLD_SITE_FOLDER NEW_SITE_FOLDER [ROUNDS]
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveStatic } from '../tools/serve_static.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const puppeteer = createRequire(path.join(repository, 'tests/web/package.json'))('puppeteer-core');
const [oldSite, newSite, roundsText = '41'] = process.argv.slice(2);
const rounds = Number(roundsText);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, args: process.getuid() === 0 ? ['--no-sandbox'] : [],
});
const sides = [];
for (const site of [oldSite, newSite]) {
  const server = await serveStatic(site, 0);
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('#picture[data-drawings="1"]');
  await page.evaluate(() => feed('sk0'));
  sides.push({ server, page, core: [], whole: [] });
}
for (let round = 0; round < rounds; ++round) {
  for (const side of sides) {
    await side.page.bringToFront();
    const [core, whole] = await side.page.evaluate(() => {
      viewer.HEAPU8.set([118], viewer._rv_line_buffer(1));  // "v"
      let start = performance.now();
      viewer._rv_feed();
      const core = performance.now() - start;
      start = performance.now();
      feed('v');
      return [core, performance.now() - start];
    });
    side.core.push(core);
    side.whole.push(whole);
  }
}
await browser.close();
for (const side of sides) side.server.close();

const [before, after] = sides;
const ms = (value) => `${value.toFixed(2)} ms`;
const least = (values) => Math.min(...values);
console.log(`| "v" at skip 0, bundled map, ${rounds} rounds | before | after | after ÷ before |`);
console.log('|---|---|---|---|');
for (const [name, key] of [['the core alone', 'core'], ['the typed line in the page', 'whole']]) {
  for (const [statistic, of] of [['median', median], ['fastest', least]]) {
    const b = of(before[key]), a = of(after[key]);
    console.log(`| ${name}, ${statistic} | ${ms(b)} | ${ms(a)} | ${(a / b).toFixed(2)} |`);
  }
}
