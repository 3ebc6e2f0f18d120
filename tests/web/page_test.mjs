// The browser build in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core, on the page served from the built folder by a plain static
// server. Every check is against the native program on the same typed lines
// (web_reference_session): the canvas after each drawing, palette index for
// palette index; the console text; the downloaded psout, byte for byte.
//   node tests/web/page_test.mjs REFERENCE_PROGRAM SITE_FOLDER
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveStatic } from '../../tools/serve_static.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [referenceProgram, site] = process.argv.slice(2).map((name) => path.resolve(name));
const example = { map: 'jacksboro.map', trails: 'jacksboro.trails' };
const pictureSize = 640 * 480;

let server, browser, siteUrl, scratch;

before(async () => {
  assert.ok(referenceProgram && site, 'usage: page_test.mjs REFERENCE_PROGRAM SITE_FOLDER');
  scratch = mkdtempSync(path.join(os.tmpdir(), 'ridgeview-web-'));
  server = await serveStatic(site, 0);
  siteUrl = `http://127.0.0.1:${server.address().port}/`;
  const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // Chromium's sandbox refuses to run as root, which CI is.
    args: process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// The native program on the typed lines, with the given files (name: bytes,
// the name relative to its folder) beside the bundled example.
let runs = 0;
function nativeSession(lines, files = {}) {
  const folder = path.join(scratch, `native-${++runs}`);
  mkdirSync(folder);
  for (const name of Object.values(example)) copyFileSync(path.join(repository, 'examples', name), path.join(folder, name));
  for (const [name, bytes] of Object.entries(files)) {
    mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
    writeFileSync(path.join(folder, name), bytes);
  }
  execFileSync(referenceProgram, [folder], { input: lines.map((line) => line + '\n').join('') });
  const read = (name) => readFileSync(path.join(folder, name));
  const drawingCount = readdirSync(folder).filter((name) => name.endsWith('.pixels')).length;
  return {
    // As the page decodes the viewer's bytes.
    printed: read('console.txt').toString('utf8'),
    transcript: read('transcript.txt').toString('utf8'),
    status: Number(read('status.txt').toString()),
    // None when the start failed before psout was opened (a bad large map).
    psout: existsSync(path.join(folder, 'psout')) ? read('psout') : null,
    palette: [...read('palette.rgb')],
    drawings: Array.from({ length: drawingCount }, (_, i) => read(`drawing-${i + 1}.pixels`)),
  };
}

// A fresh page on the served folder, with its console errors, page errors
// and failed requests collected, and downloads saved in a folder of its own.
async function openPage(viewport = { width: 1400, height: 1000 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  const downloads = mkdtempSync(path.join(scratch, 'downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  const finished = [];
  cdp.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed') finished.push(event.guid);
  });
  await page.goto(siteUrl);
  await page.waitForSelector('#picture[data-drawings="1"]', { timeout: 30000 });
  return { page, problems, downloads, finished };
}

async function steps(page) {
  return Number(await page.$eval('#console', (box) => box.dataset.steps));
}

// Types a line on the command line and waits for the viewer's answer.
async function typeLine(page, line) {
  const before = await steps(page);
  await page.focus('#command');
  await page.type('#command', line);
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => Number(document.getElementById('console').dataset.steps) > n, {}, before);
}

async function drawingsShown(page) {
  return Number(await page.$eval('#picture', (canvas) => canvas.dataset.drawings ?? 0));
}

// The console as a person sees it (typed lines echoed), and the viewer's
// text alone.
async function consoleText(page) {
  return page.$eval('#console', (box) => ({
    transcript: box.textContent,
    printed: [...box.children].filter((span) => !span.classList.contains('typed')).map((span) => span.textContent).join(''),
  }));
}

// RGBA pixels read back as palette indices (255: a colour not in the palette).
function rgbaToIndices(rgba, palette) {
  const index = new Map();
  for (let i = 0; i < 16; ++i) index.set((palette[3 * i] << 16) | (palette[3 * i + 1] << 8) | palette[3 * i + 2], i);
  const indices = Buffer.alloc(rgba.length / 4);
  for (let i = 0; i < indices.length; ++i) {
    indices[i] = index.get((rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2]) ?? 255;
  }
  return indices;
}

// The RGBA pixels of a PNG file, decoded by the browser.
async function pngRgba(page, png) {
  const base64 = await page.evaluate(async (file) => {
    const bytes = Uint8Array.from(atob(file), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  }, png.toString('base64'));
  return Buffer.from(base64, 'base64');
}

// The canvas's pixels, as a PNG file of the canvas decoded again.
async function canvasRgba(page) {
  const url = await page.$eval('#picture', (canvas) => canvas.toDataURL('image/png'));
  return pngRgba(page, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

function assertSamePicture(actual, expected, what) {
  assert.equal(actual.length, pictureSize, `${what}: picture size`);
  let differing = 0, first = -1;
  for (let i = 0; i < pictureSize; ++i) {
    if (actual[i] !== expected[i]) {
      if (first < 0) first = i;
      ++differing;
    }
  }
  assert.equal(differing, 0, `${what}: ${differing} pixels differ, the first at x ${first % 640}, y ${Math.floor(first / 640)}` +
    (first >= 0 ? ` (page ${actual[first]}, native ${expected[first]})` : ''));
}

// Clicks a download button and returns the downloaded file's bytes.
async function download(opened, button) {
  const count = opened.finished.length;
  await opened.page.click(button);
  const deadline = Date.now() + 10000;
  while (opened.finished.length === count) {
    assert.ok(Date.now() < deadline, `no download from ${button}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return readFileSync(path.join(opened.downloads, opened.finished.at(-1)));
}

// The lines the page answers for itself at the start: the two file prompts
// and the first drawing.
const opening = [example.map, example.trails, 'v'];

// A line typed, or a key pressed on the picture, and the lines the page is
// to echo for it: a string is the line itself, a pattern matches it.
const typed = (line) => ({ type: line, lines: [line] });
const key = (name, ...lines) => ({ key: name, lines });
const shifted = (name, ...lines) => ({ key: name, shift: true, lines });
// A sideways drag across the picture, in pixels of the page; a turn of the
// wheel in pixels of scroll (100 a notch). `presses`: the keys they stand for.
const drag = (pixels, presses, ...lines) => ({ drag: pixels, presses, lines });
const wheel = (delta, presses, ...lines) => ({ wheel: delta, presses, lines });
// A key's move: a tenth of the distance, in feet.
const moved = (command) => new RegExp(`^${command} \\d+$`);

async function typedLines(page) {
  return page.$$eval('#console .typed', (spans) => spans.map((span) => span.textContent.replace(/\n$/, '')));
}

// Does each action on a fresh page, keeping the canvas after every drawing,
// then runs the native program on the lines the page echoed and compares:
// every drawing, the console text. Returns the open page and the native run.
async function followNative(actions) {
  const opened = await openPage();
  const { page } = opened;
  const pictures = [await canvasRgba(page)];
  for (const action of actions) {
    const what = action.key ? `key ${action.shift ? 'Shift+' : ''}${action.key}`
      : action.drag !== undefined ? `a drag of ${action.drag}` : action.wheel !== undefined ? `a wheel of ${action.wheel}`
      : `"${action.type}"`;
    const drawn = await drawingsShown(page);
    const echoedBefore = (await typedLines(page)).length;
    if (action.type !== undefined) {
      await typeLine(page, action.type);
    } else {
      const keys = Number(await page.$eval('#picture', (canvas) => canvas.dataset.keys ?? 0));
      const box = await (await page.$('#picture')).boundingBox();
      const x = box.x + box.width / 2, y = box.y + box.height / 2;
      if (action.key) {
        await page.focus('#picture');
        if (action.shift) await page.keyboard.down('Shift');
        await page.keyboard.press(action.key);
        if (action.shift) await page.keyboard.up('Shift');
      } else if (action.drag !== undefined) {
        await page.mouse.move(x, y);
        await page.mouse.down();
        await page.mouse.move(x + action.drag, y, { steps: 8 });
        await page.mouse.up();
      } else {
        await page.mouse.move(x, y);
        await page.mouse.wheel({ deltaY: action.wheel });
      }
      const presses = action.presses ?? 1;
      if (presses > 0) {
        await page.waitForFunction((n) => Number(document.getElementById('picture').dataset.keys) >= n, {}, keys + presses);
      }
      assert.equal(Number(await page.$eval('#picture', (canvas) => canvas.dataset.keys ?? 0)), keys + presses,
                   `${what}: keys`);
    }
    const echoed = (await typedLines(page)).slice(echoedBefore);
    assert.equal(echoed.length, action.lines.length, `${what}: echoed ${JSON.stringify(echoed)}`);
    action.lines.forEach((line, i) => {
      if (line instanceof RegExp) assert.match(echoed[i], line, `${what}: echoed ${JSON.stringify(echoed)}`);
      else assert.equal(echoed[i], line, `${what}: echoed ${JSON.stringify(echoed)}`);
    });
    action.echoed = echoed;
    // The last drawing of an action is on the canvas; those before it (a
    // long drag) are checked only by the ones that follow from them.
    const now = await drawingsShown(page);
    if (now !== drawn) pictures[now - 1] = await canvasRgba(page);
  }
  const native = nativeSession([...opening, ...actions.flatMap((action) => action.echoed)]);
  assert.equal(await drawingsShown(page), native.drawings.length, 'drawings made');
  pictures.forEach((rgba, i) =>
    assertSamePicture(rgbaToIndices(rgba, native.palette), native.drawings[i], `drawing ${i + 1}`));
  const text = await consoleText(page);
  assert.equal(text.printed, native.printed);
  assert.equal(text.transcript, native.transcript);
  return { opened, native };
}

test('a typed session: every drawing, the console text and psout equal the native program', async () => {
  const commands = ['mvf 1500', 'rtl', 'v', 'rvr', 'mvu 250', 'sk0', 'v', 'ps', 'f', 'ps', 'stla 36.64',
                    'mtl 800', 'md 0.6', 'sk1', 'v', 'ps', 'rvl', 'f', 'sh', 'xyz', 'mvf', 'q'];
  const { opened, native } = await followNative(commands.map(typed));
  const { page } = opened;
  assert.equal(native.status, 0);
  assert.ok(await page.$eval('#command', (input) => input.disabled), 'the command line is closed after "q"');
  const psout = await download(opened, '#download-psout');
  assert.ok(psout.equals(native.psout), `psout: ${psout.length} bytes, the native program wrote ${native.psout.length}`);
  const png = await download(opened, '#save-png');
  assertSamePicture(rgbaToIndices(await pngRgba(page, png), native.palette), native.drawings.at(-1), 'the saved PNG');
  assert.deepEqual(opened.problems, []);
  await page.close();
});

test('keys and the mouse on the picture: each is the lines it stands for, echoed, and the picture drawn again as it was', async () => {
  const actions = [
    key('ArrowLeft', 'rtl', 'v'), key('ArrowUp', moved('mvf'), 'v'), shifted('ArrowLeft', moved('mtl'), 'v'),
    shifted('ArrowUp', moved('mtf'), 'v'), key('PageUp', moved('mvu'), 'v'), key('-', 'md 1.25', 'v'),
    key('+', 'md 0.8', 'v'), key('[', 'sk5', 'v'), key(']', 'sk4', 'v'), key('f', 'f'),
    key('ArrowRight', 'rtr', 'f'), key('PageDown', moved('mvd'), 'f'), key('p', 'ps'),
    shifted('ArrowDown', moved('mtb'), 'f'), typed('sk0'), key(']'), key('v', 'v'),
    key('ArrowDown', moved('mvb'), 'v'), drag(90, 2, 'rtl', 'v', 'rtl', 'v'), drag(-50, 1, 'rtr', 'v'),
    drag(30, 0), wheel(-100, 1, 'md 0.8', 'v'), wheel(250, 2, 'md 1.25', 'v', 'md 1.25', 'v'),
    key('Escape', 'q'), key('ArrowLeft'),
  ];
  const { opened, native } = await followNative(actions);
  assert.equal(native.status, 0);
  const psout = await download(opened, '#download-psout');
  assert.ok(psout.equals(native.psout), 'psout');
  assert.deepEqual(opened.problems, []);
  await opened.page.close();
});

test('the command line recalls earlier lines with up and down, keyed ones too', async () => {
  const opened = await openPage();
  const { page } = opened;
  for (const line of ['sk2', 'mvf 100']) await typeLine(page, line);
  await page.focus('#picture');
  await page.keyboard.press('ArrowRight');  // "rtr" and "v"
  await page.waitForFunction(() => document.getElementById('picture').dataset.keys === '1');
  await page.focus('#command');
  await page.type('#command', 'draft');
  // Each key, then the line it shows.
  const walk = [['ArrowUp', 'v'], ['ArrowUp', 'rtr'], ['ArrowUp', 'mvf 100'], ['ArrowUp', 'sk2'], ['ArrowUp', 'sk2'],
                ['ArrowDown', 'mvf 100'], ['ArrowDown', 'rtr'], ['ArrowDown', 'v'], ['ArrowDown', 'draft'],
                ['ArrowDown', 'draft'], ['ArrowUp', 'v'], ['ArrowUp', 'rtr']];
  for (const [key, shown] of walk) {
    await page.keyboard.press(key);
    assert.equal(await page.$eval('#command', (input) => input.value), shown, `after ${key}`);
  }
  const before = await steps(page);
  await page.keyboard.press('Enter');  // the recalled line runs again
  await page.waitForFunction((n) => Number(document.getElementById('console').dataset.steps) > n, {}, before);
  const native = nativeSession([...opening, 'sk2', 'mvf 100', 'rtr', 'v', 'rtr']);
  assert.equal((await consoleText(page)).transcript, native.transcript);
  assert.deepEqual(opened.problems, []);
  await page.close();
});

// A map data file with the given grid edges (metres) and posts (column after
// column), in the file's little-endian layout.
function mapFile(xLast, yLast, posts) {
  const bytes = Buffer.alloc(212 + 2 * posts);
  bytes.writeInt32LE(0, 0);
  bytes.writeInt32LE(xLast, 4);
  bytes.writeInt32LE(0, 8);
  bytes.writeInt32LE(yLast, 12);
  for (let i = 0; i < posts; ++i) bytes.writeInt16LE(100 + (i % 7) * 10, 212 + 2 * i);
  return bytes;
}

// The bundled example's posts as a large map (the layout of
// docs/large-map.md): its grid in UTM zone 16, the first view as the
// example's, roughly.
function largeMapOf(map) {
  const header = Buffer.alloc(56);
  header.write('RVLMAP1\n', 0, 'latin1');
  header.writeUInt32LE(56, 8);
  header.writeUInt32LE(400, 12);
  header.writeUInt32LE(400, 16);
  header.writeInt32LE(30, 20);
  header.writeUInt8(16, 24);
  header.write('N', 25, 'latin1');
  header.writeInt32LE(744660, 28);
  header.writeInt32LE(4011540, 32);
  header.writeInt32LE(200, 36);
  header.writeInt32LE(200, 40);
  header.writeInt32LE(200, 44);
  header.writeInt32LE(100, 48);
  header.writeInt32LE(2790, 52);
  return Buffer.concat([header, map.subarray(212)]);
}

// Where the page keeps a file picked with the picker (as the viewer is told
// its name): a folder for each picker, inside the viewer's own.
function pickedPath(picker, name) {
  return `${picker === '#map-file' ? 'picked/map' : 'picked/trails'}/${name}`;
}

// Picks a file of that name and those bytes and waits for the viewer's
// start on it: its first drawing, or its end when it cannot go on. The
// steps are the start, the two names and the drawing; a map refused at its
// name (a bad large map, checked before psout is opened) ends the start at
// its second.
let picks = 0;
async function pick(page, picker, name, bytes, drawn = true, answered = drawn ? 4 : 3) {
  const folder = path.join(scratch, `picked-${++picks}`);
  mkdirSync(folder);
  writeFileSync(path.join(folder, name), bytes);
  const before = await steps(page);
  await (await page.$(picker)).uploadFile(path.join(folder, name));
  await page.waitForFunction((n, more) => Number(document.getElementById('console').dataset.steps) >= n + more, {}, before, answered);
}

test('a picked file is never psout, the bundled example or the other picker\'s file, whatever its name', async (t) => {
  const map = readFileSync(path.join(repository, 'examples', example.map));
  const trails = readFileSync(path.join(repository, 'examples', example.trails));
  // The files picked in turn (picker, name, bytes), then the lines typed.
  const cases = [
    { name: 'a trail file named psout, then a map', picks: [['#trail-file', 'psout', trails], ['#map-file', 'hills.map', map]],
      then: ['ps', 'rtl', 'ps'] },
    { name: 'a map named as the bundled trail file', picks: [['#map-file', example.trails, map]], then: ['ps'] },
    { name: 'a map and a trail file of one name', picks: [['#map-file', 'area', map], ['#trail-file', 'area', trails]],
      then: ['ps'] },
    { name: 'a large map', picks: [['#map-file', 'area.lmap', largeMapOf(map)]], then: ['ps', 'sk0', 'v', 'ps', 'wv seen.tif'] },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const opened = await openPage();
      const { page } = opened;
      for (const [picker, name, bytes] of c.picks) await pick(page, picker, name, bytes);
      for (const line of c.then) await typeLine(page, line);
      // The last start, on the files the page holds for it.
      const files = {};
      for (const [picker, name, bytes] of c.picks) files[pickedPath(picker, name)] = bytes;
      const native = nativeSession(await typedLines(page), files);
      assert.equal((await consoleText(page)).transcript, native.transcript);
      assertSamePicture(rgbaToIndices(await canvasRgba(page), native.palette), native.drawings.at(-1), 'the last drawing');
      const psout = await download(opened, '#download-psout');
      assert.ok(psout.equals(native.psout), `psout: ${psout.length} bytes, the native program wrote ${native.psout.length}`);
      assert.deepEqual(opened.problems, []);
      await page.close();
    });
  }
});

test('a picked file that is not what it should be gets the program\'s own message', async (t) => {
  const map = readFileSync(path.join(repository, 'examples', example.map));
  // The picked file, which prompt it answers, whether the viewer goes on to
  // its first drawing, and the lines typed after that.
  const cases = [
    { name: 'a large map cut short in its posts', picker: '#map-file', file: 'short.lmap', bytes: largeMapOf(map).subarray(0, 4000),
      steps: 2, then: [] },
    { name: 'a large map cut short in its header', picker: '#map-file', file: 'head.lmap', bytes: largeMapOf(map).subarray(0, 30),
      steps: 2, then: [] },
    { name: 'a text file as the map', picker: '#map-file', file: 'notes.txt', bytes: Buffer.from('height, 120\n'), then: [''] },
    { name: 'a map of 500 rows', picker: '#map-file', file: 'tall.map', bytes: mapFile(300, 499 * 30, 0), then: [''] },
    { name: 'a map cut short', picker: '#map-file', file: 'short.map', bytes: mapFile(9 * 30, 9 * 30, 55), then: [''] },
    { name: 'a trail file that is not one', picker: '#trail-file', file: 'walk.gpx',
      bytes: Buffer.from('<gpx><trk><trkpt lat="36.6" lon="-84.2"/></trk></gpx>\n'), drawn: true, then: ['q'] },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const opened = await openPage();
      const { page } = opened;
      const where = pickedPath(c.picker, c.file);
      const answers = c.picker === '#map-file' ? [where, example.trails] : [example.map, where];
      const native = nativeSession([...answers, ...(c.drawn ? ['v'] : []), ...c.then], { [where]: c.bytes });
      await pick(page, c.picker, c.file, c.bytes, Boolean(c.drawn), c.steps);
      for (const line of c.then) await typeLine(page, line);
      assert.equal((await consoleText(page)).transcript, native.transcript);
      assert.ok(await page.$eval('#command', (input) => input.disabled), 'the session has ended');
      const status = await page.$eval('#command', (input) => input.placeholder);
      assert.match(status, new RegExp(`exit status ${native.status}\\)`));
      assert.deepEqual(opened.problems, []);
      await page.close();
    });
  }
});

test('the canvas is enlarged by a whole factor, every picture pixel a square of device pixels', async (t) => {
  // Window size and device pixel ratio, and the factor in device pixels.
  const cases = [
    { width: 800, height: 600, deviceScaleFactor: 1, factor: 1 },
    { width: 2400, height: 1300, deviceScaleFactor: 1, factor: 2 },
    { width: 1400, height: 1000, deviceScaleFactor: 2, factor: 3 },
    { width: 2400, height: 1600, deviceScaleFactor: 1.5, factor: 4 },
  ];
  for (const c of cases) {
    await t.test(`${c.width} x ${c.height} at ${c.deviceScaleFactor}`, async () => {
      const opened = await openPage(c);
      const { page } = opened;
      const picture = await canvasRgba(page);
      const shot = await pngRgba(page, Buffer.from(await (await page.$('#picture')).screenshot()));
      // A whole factor of a fractional ratio gives the canvas a fractional
      // CSS size, which the screenshot rounds up by a column.
      const width = 640 * c.factor, height = 480 * c.factor;
      const shotWidth = shot.length / 4 / height;
      assert.ok(shotWidth === width || (shotWidth === width + 1 && c.deviceScaleFactor % 1 !== 0),
                `screenshot ${shotWidth} pixels wide, the canvas ${width}`);
      let differing = 0;
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const at = 4 * (y * shotWidth + x), from = 4 * (Math.floor(y / c.factor) * 640 + Math.floor(x / c.factor));
          if (shot[at] !== picture[from] || shot[at + 1] !== picture[from + 1] || shot[at + 2] !== picture[from + 2]) ++differing;
        }
      }
      assert.equal(differing, 0, `${differing} device pixels are not their picture pixel's colour`);
      assert.deepEqual(opened.problems, []);
      await page.close();
    });
  }
});
