// Serves a folder on 127.0.0.1 with the two headers that make a page
// cross-origin isolated, which the engine's shared memory needs:
//   node web/server.mjs <folder> [port]     (port 0 or none: any free one)
// prints the address. Text and WebAssembly go compressed (brotli or gzip)
// to a browser that takes it. Node's own http and zlib modules, nothing else.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { constants, createBrotliCompress, createGzip } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.map': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/plain; charset=utf-8',
};

// What compresses: everything but the images already compressed.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.svg', '.wasm', '.json', '.map', '.txt', '.md']);

// The encoding to send `file` in, from the request's Accept-Encoding, or
// null. Brotli at a middle quality: the best ones cost a second a request.
function encoder(request, file) {
  if (!COMPRESSIBLE.has(extname(file))) return null;
  const accepted = String(request.headers['accept-encoding'] ?? '')
    .split(',')
    .map((e) => e.trim().split(';')[0]);
  if (accepted.includes('br')) {
    return { name: 'br', stream: () => createBrotliCompress({ params: { [constants.BROTLI_PARAM_QUALITY]: 5 } }) };
  }
  if (accepted.includes('gzip')) return { name: 'gzip', stream: () => createGzip() };
  return null;
}

export const ISOLATION_HEADERS = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

// Resolves with the listening server and its address. `isolated: false`
// leaves the two headers out (how a test sees a page without them).
export function serve(folder, { port = 0, isolated = true } = {}) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const headers = { 'Cache-Control': 'no-cache', ...(isolated ? ISOLATION_HEADERS : {}) };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { ...headers, Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400, headers).end();
      return;
    }
    let file = resolve(join(root, path));
    // Nothing outside the folder, whatever the address says.
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(404, headers).end();
      return;
    }
    try {
      let info = await stat(file);
      if (info.isDirectory()) {
        file = join(file, 'index.html');
        info = await stat(file);
      }
      const type = { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', Vary: 'Accept-Encoding' };
      const encoding = encoder(request, file);
      response.writeHead(
        200,
        encoding
          ? { ...headers, ...type, 'Content-Encoding': encoding.name }
          : { ...headers, ...type, 'Content-Length': info.size },
      );
      if (request.method === 'HEAD') response.end();
      else if (encoding) createReadStream(file).pipe(encoding.stream()).pipe(response);
      else createReadStream(file).pipe(response);
    } catch {
      response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' }).end('Not found\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      done({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/server.mjs <folder> [port]');
    process.exit(2);
  }
  const { url } = await serve(folder, { port: Number(port ?? 0) });
  console.log(`Serving ${folder} at ${url} (Ctrl-C ends)`);
}
