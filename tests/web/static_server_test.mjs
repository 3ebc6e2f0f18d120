// The static server of the browser build (tools/serve_static.mjs): it serves
// the folder's files with their types and nothing outside the folder, and a
// malformed request does not stop it.
//   node tests/web/static_server_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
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
  writeFileSync(path.join(site, 'index.html'), '<!doctype html>');
  writeFileSync(path.join(site, 'viewer.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(path.join(scratch, 'secret.txt'), 'outside');
  const server = await serveStatic(site, 0);
  const { port } = server.address();
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/viewer.wasm', 200, 'application/wasm'],
    ['/missing.js', 404],
    ['/../secret.txt', 404],          // the URL's own dot segments stay inside
    ['/..%2fsecret.txt', 403],        // an escaped slash does not climb out
    ['/%2e%2e%2fsecret.txt', 403],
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
