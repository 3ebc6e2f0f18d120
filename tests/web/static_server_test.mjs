// The static server of the browser build (tools/serve_static.mjs): it serves
// the folder's regular files with their types and nothing outside the
// folder, by name or by link, and a malformed or hostile request does not
// stop it.
//   node tests/web/static_server_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { serveStatic } from '../../tools/serve_static.mjs';

// The raw path, as a client may send it, and the status and type of the answer.
function get(port, rawPath) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path: rawPath }, (response) => {
      response.resume();
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'] }));
    });
    req.on('error', reject);
    req.setTimeout(5000, () => req.destroy(new Error(`no answer to ${rawPath}`)));
    req.end();
  });
}

test('the folder is served, and only the folder', async () => {
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'ridgeview-serve-'));
  const site = path.join(scratch, 'site');
  mkdirSync(site);
  mkdirSync(path.join(site, 'sub'));
  writeFileSync(path.join(site, 'index.html'), '<!doctype html>');
  writeFileSync(path.join(site, 'viewer.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(path.join(site, 'sub', 'page.js'), '');
  writeFileSync(path.join(scratch, 'secret.txt'), 'outside');
  symlinkSync(path.join(scratch, 'secret.txt'), path.join(site, 'pw'));
  symlinkSync('../secret.txt', path.join(site, 'relative-pw'));
  symlinkSync(scratch, path.join(site, 'up'));
  symlinkSync('index.html', path.join(site, 'start.html'));
  symlinkSync('sub', path.join(site, 'scripts'));
  symlinkSync('missing.js', path.join(site, 'dangling.js'));
  execFileSync('mkfifo', [path.join(site, 'pipe.js')]);
  // Served by a link to the folder: the folder is where the link leads.
  symlinkSync(site, path.join(scratch, 'published'));
  const server = await serveStatic(path.join(scratch, 'published'), 0);
  const { port } = server.address();
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/viewer.wasm', 200, 'application/wasm'],
    ['/missing.js', 404],
    ['/../secret.txt', 404],          // the URL's own dot segments stay inside
    ['/..%2fsecret.txt', 403],        // an escaped slash does not climb out
    ['/%2e%2e%2fsecret.txt', 403],
    ['/sub%2f..%2f..%2fsecret.txt', 403],
    ['/pw', 403],                     // links out of the folder, to a file or a folder
    ['/relative-pw', 403],
    ['/up/secret.txt', 403],
    ['/up/site/index.html', 200, 'text/html; charset=utf-8'],  // a way out and back in
    ['/start.html', 200, 'text/html; charset=utf-8'],          // links within it
    ['/scripts/page.js', 200, 'text/javascript; charset=utf-8'],
    ['/dangling.js', 404],
    ['/pipe.js', 404],                // a FIFO would never answer
    ['/sub', 404],                    // a folder is not a file
    ['/sub/', 404],                   // and has no index.html
    ['/index.html%00.js', 400],       // no file name holds a NUL
    ['/%00', 400],
    ['/%E0%A4%A', 400],               // a malformed escape
    ['/index.html', 200, 'text/html; charset=utf-8'],  // and the server still answers
  ];
  try {
    for (const [rawPath, status, type] of cases) {
      const answer = await get(port, rawPath);
      assert.equal(answer.status, status, rawPath);
      if (type) assert.equal(answer.type, type, rawPath);
    }
  } finally {
    server.close();
    rmSync(scratch, { recursive: true, force: true });
  }
});
