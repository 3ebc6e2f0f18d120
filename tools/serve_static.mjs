// A static file server for the browser build: serves the regular files of
// one folder on 127.0.0.1 and nothing else (no listing, no code of the
// page's own, nothing a link leads to outside the folder).
//   node tools/serve_static.mjs FOLDER [PORT]     (default port 8000)
// The browser test imports serveStatic and asks for any free port (0).
import { createServer } from 'node:http';
import { constants, realpathSync } from 'node:fs';
import { open, realpath, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Resolves with the listening server; server.address().port is its port.
export function serveStatic(folder, port) {
  // The folder as its links lead, so that a file's own resolved path can be
  // held against it.
  const root = realpathSync(path.resolve(folder));
  const inside = (file) => file === root || file.startsWith(root.endsWith(path.sep) ? root : root + path.sep);
  const server = createServer(async (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    } catch {
      response.writeHead(400).end();  // a malformed escape
      return;
    }
    if (name.includes('\0')) {
      response.writeHead(400).end();  // no file name holds a NUL
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    // A name that climbs out of the folder is not served.
    if (!inside(file)) {
      response.writeHead(403).end();
      return;
    }
    let handle;
    try {
      // Nor one whose links lead out of it.
      const real = await realpath(file);
      if (!inside(real)) {
        response.writeHead(403).end();
        return;
      }
      // Only a regular file: a FIFO would hold the answer until something
      // wrote to it, a device might never end. Checked before it is opened
      // (opening a device can act on it) and again on what was opened.
      if (!(await stat(real)).isFile()) throw new Error('not a regular file');
      handle = await open(real, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
      if (!(await handle.stat()).isFile()) throw new Error('not a regular file');
      const body = await handle.readFile();
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    } finally {
      await handle?.close();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port = '8000'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node tools/serve_static.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serveStatic(folder, Number(port));
  console.log(`serving ${folder} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
