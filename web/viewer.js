// The viewer's page: runs the WebAssembly build of the viewer (ridgeview.js),
// hands it the lines typed on the command line one at a time, shows what it
// prints in the console and paints its picture on the canvas after every
// drawing. Picked files go into the build's file system under their own
// names, in a folder for each picker, and the page answers the viewer's two
// file prompts with them.
'use strict';

const example = { map: 'jacksboro.map', trails: 'jacksboro.trails' };
// Each picker's files have a folder of their own inside the session's, so
// that a picked file is never psout, the bundled example or the file last
// picked with the other picker, whatever its name.
const pickedFolders = { map: 'picked/map', trails: 'picked/trails' };
const width = 640, height = 480;

const canvas = document.getElementById('picture');
const consoleBox = document.getElementById('console');
const commandForm = document.getElementById('command-form');
const commandLine = document.getElementById('command');
const mapPicker = document.getElementById('map-file');
const trailPicker = document.getElementById('trail-file');
const context = canvas.getContext('2d');
const picture = context.createImageData(width, height);
const encoder = new TextEncoder();
const decoder = new TextDecoder();

let viewer;                    // the WebAssembly module
let colours;                   // the 16 palette colours as the canvas's 32-bit pixels
let mapName = example.map;     // the answers to the two file prompts
let trailName = example.trails;
let drawingsShown = 0;         // drawings of this session painted so far
let steps = 0;                 // lines handed to the viewer (for the tests: data-steps)
const history = [];            // typed lines, oldest first
let historyAt = 0;             // the line shown from history; history.length: the draft
let draft = '';                // what was typed before walking the history

// The console: the viewer's text, and the typed lines as a terminal echoes them.
function print(text, typed) {
  if (!text) return;
  const span = document.createElement('span');
  if (typed) span.className = 'typed';
  span.textContent = text;
  consoleBox.append(span);
  consoleBox.scrollTop = consoleBox.scrollHeight;
}

// The picture's palette indices to the canvas, one 32-bit pixel at a time.
function paint() {
  const indices = viewer.HEAPU8.subarray(viewer._rv_picture(), viewer._rv_picture() + width * height);
  const pixels = new Uint32Array(picture.data.buffer);
  for (let i = 0; i < indices.length; ++i) pixels[i] = colours[indices[i]];
  context.putImageData(picture, 0, 0);
}

// What the viewer did in its last step: its text, a new drawing, its end.
function showStep() {
  const at = viewer._rv_printed();
  print(decoder.decode(viewer.HEAPU8.subarray(at, at + viewer._rv_printed_size())));
  const drawings = viewer._rv_drawings();
  if (drawings !== drawingsShown) {
    paint();
    if (drawingsShown === 0) performance.mark('ridgeview-first-drawing');
    drawingsShown = drawings;
    canvas.dataset.drawings = String(drawings);
  }
  if (viewer._rv_ended()) {
    commandLine.disabled = true;
    commandLine.value = '';
    commandLine.placeholder =
      `the viewer has ended (exit status ${viewer._rv_status()}): pick a map data file to start again`;
  }
  consoleBox.dataset.steps = String(++steps);
}

// What the viewer's next line answers, by name (rv_asks): "map_name",
// "trail_name", "command", "fatal_wait" or "ended".
function asks() {
  return viewer.UTF8ToString(viewer._rv_asks());
}

// The text the viewer left for the page to feed, `size` bytes.
function keyText(size) {
  return decoder.decode(viewer.HEAPU8.subarray(viewer._rv_key_text(), viewer._rv_key_text() + size));
}

// One line to the viewer, shown first as the viewer echoes a fed line.
function feed(line) {
  if (viewer._rv_ended()) return;
  const bytes = encoder.encode(line);
  viewer.HEAPU8.set(bytes, viewer._rv_line_buffer(bytes.length));
  const echoSize = viewer._rv_echo();
  print(decoder.decode(viewer.HEAPU8.subarray(viewer._rv_echo_text(), viewer._rv_echo_text() + echoSize)), true);
  viewer._rv_feed();
  showStep();
}

// A new run of the viewer, as if started again: psout is emptied, the
// console and the picture start blank, the two prompts are answered by the
// viewer's rule from the two names and, once it asks for a command, the
// first hidden-line drawing made.
function startSession() {
  consoleBox.textContent = '';
  context.clearRect(0, 0, width, height);
  drawingsShown = 0;
  delete canvas.dataset.drawings;
  commandLine.disabled = false;
  commandLine.placeholder = 'type a command, for instance v';
  viewer._rv_start();
  showStep();
  const names = encoder.encode(`${mapName}\0${trailName}\0`);
  viewer.HEAPU8.set(names, viewer._rv_line_buffer(names.length));
  viewer._rv_give_names();
  for (let size; (size = viewer._rv_given_answer()) >= 0;) feed(keyText(size));
  if (asks() === 'command') feed('v');
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// The largest whole factor of device pixels that fits the window's height
// and its width less the page's margins and the console's narrowest.
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const page = getComputedStyle(document.querySelector('main'));
  const margins = parseFloat(page.paddingLeft) + parseFloat(page.paddingRight);
  const beside = parseFloat(page.columnGap) + parseFloat(getComputedStyle(document.getElementById('side')).minWidth);
  const room = Math.min((window.innerWidth - margins - beside) / width,
                        (window.innerHeight - parseFloat(page.paddingTop) - parseFloat(page.paddingBottom)) / height);
  const factor = Math.max(1, Math.floor(room * ratio));
  canvas.style.width = `${(width * factor) / ratio}px`;
  canvas.style.height = `${(height * factor) / ratio}px`;
}

// A line for up and down to recall; the walk through them starts again.
function remember(line) {
  if (line) history.push(line);
  historyAt = history.length;
  draft = '';
}

commandForm.addEventListener('submit', (event) => {
  event.preventDefault();
  const line = commandLine.value;
  commandLine.value = '';
  remember(line);
  feed(line);
});

commandLine.addEventListener('keydown', (event) => {
  if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
  event.preventDefault();
  if (historyAt === history.length) draft = commandLine.value;
  historyAt = Math.max(0, Math.min(history.length, historyAt + (event.key === 'ArrowUp' ? -1 : 1)));
  commandLine.value = historyAt === history.length ? draft : history[historyAt];
});

// The picked file in the picker's folder, which holds only it: the file
// picked before it goes (the viewer that read it is about to start again).
async function pickedFile(picker, folder) {
  const file = picker.files[0];
  if (!file) return null;
  const bytes = new Uint8Array(await file.arrayBuffer());
  for (const entry of viewer.FS.readdir(folder)) {
    if (entry !== '.' && entry !== '..') viewer.FS.unlink(`${folder}/${entry}`);
  }
  viewer.FS.writeFile(`${folder}/${file.name}`, bytes);
  return `${folder}/${file.name}`;
}

mapPicker.addEventListener('change', async () => {
  const name = await pickedFile(mapPicker, pickedFolders.map);
  if (name === null) return;
  mapName = name;
  startSession();
  commandLine.focus();
});

trailPicker.addEventListener('change', async () => {
  const name = await pickedFile(trailPicker, pickedFolders.trails);
  if (name === null) return;
  trailName = name;
  startSession();
  commandLine.focus();
});

document.getElementById('download-psout').addEventListener('click', () => {
  if (!viewer.FS.analyzePath('psout').exists) return;
  download(new Blob([viewer.FS.readFile('psout')], { type: 'application/postscript' }), 'psout');
});

document.getElementById('save-png').addEventListener('click', () => {
  canvas.toBlob((blob) => download(blob, 'ridgeview.png'), 'image/png');
});

// Keys on the picture, by the names of the viewer's keys (the viewer turns
// each into the lines it stands for where keys count, which are fed and
// echoed as typed); with Shift, the arrows move the target instead of the
// eye.
const keyNames = {
  ArrowUp: ['forward', 'target_forward'], ArrowDown: ['back', 'target_back'],
  ArrowLeft: ['look_left', 'target_left'], ArrowRight: ['look_right', 'target_right'],
  PageUp: 'up', PageDown: 'down', '+': 'closer', '=': 'closer', '-': 'farther',
  '[': 'coarser', ']': 'finer', v: 'hidden_lines', f: 'wire_frame', p: 'page', q: 'quit', Escape: 'quit',
};
let keysHandled = 0;  // for the tests: data-keys

// Feeds the lines the viewer made of a key, a drag or a wheel (`size`
// bytes of key text) and counts the keys they stood for.
function feedKeyLines(size) {
  for (const line of keyText(size).split('\n').slice(0, -1)) {
    remember(line);
    feed(line);
  }
  keysHandled += viewer._rv_keys_made();
  canvas.dataset.keys = String(keysHandled);
}

function pressKey(name) {
  if (!viewer) return;
  const bytes = encoder.encode(name);
  viewer.HEAPU8.set(bytes, viewer._rv_line_buffer(bytes.length));
  feedKeyLines(viewer._rv_key_lines());
}

canvas.addEventListener('keydown', (event) => {
  const names = keyNames[event.key];
  if (!names || event.altKey || event.ctrlKey || event.metaKey) return;
  event.preventDefault();
  pressKey(Array.isArray(names) ? names[event.shiftKey ? 1 : 0] : names);
});

// The mouse on the picture, as the window takes it: the viewer turns a
// sideways drag and the wheel's notches into keys.
let dragAt = null;  // the pointer's x at the last move of a drag, whole CSS pixels
canvas.addEventListener('pointerdown', (event) => {
  canvas.focus();
  canvas.setPointerCapture(event.pointerId);
  dragAt = Math.round(event.clientX);
  if (viewer) viewer._rv_drag_begin();
});
canvas.addEventListener('pointermove', (event) => {
  if (dragAt === null || !viewer) return;
  const x = Math.round(event.clientX);
  const pixels = x - dragAt;
  dragAt = x;
  if (pixels !== 0) feedKeyLines(viewer._rv_drag_lines(pixels));
});
for (const end of ['pointerup', 'pointercancel']) canvas.addEventListener(end, () => { dragAt = null; });

canvas.addEventListener('wheel', (event) => {
  event.preventDefault();
  if (viewer) feedKeyLines(viewer._rv_wheel_lines(event.deltaY, event.deltaMode));
}, { passive: false });

window.addEventListener('resize', fitCanvas);

// Start-up: the module, a folder of the session's own, the bundled example
// and the pickers' folders in it, and the session on it.
createRidgeview().then(async (module) => {
  viewer = module;
  // Red, green, blue, opaque: the canvas's byte order.
  const palette = viewer.HEAPU8.slice(viewer._rv_palette(), viewer._rv_palette() + 48);
  colours = new Uint32Array(16);
  const bytes = new Uint8Array(colours.buffer);
  for (let i = 0; i < 16; ++i) bytes.set([palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], 255], 4 * i);
  viewer.FS.mkdir('/session');
  viewer.FS.chdir('/session');
  viewer.FS.mkdir('picked');
  for (const folder of Object.values(pickedFolders)) viewer.FS.mkdir(folder);
  for (const name of [example.map, example.trails]) {
    const response = await fetch(name);
    if (response.ok) viewer.FS.writeFile(name, new Uint8Array(await response.arrayBuffer()));
  }
  fitCanvas();
  startSession();
  for (const control of document.querySelectorAll('#controls input, #controls button')) control.disabled = false;
  // Where the console sits below the picture, the picture stays in view.
  commandLine.focus({ preventScroll: true });
});
