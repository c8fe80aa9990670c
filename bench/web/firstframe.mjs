// Two web builds side by side in headless Chromium: the bytes each downloads (raw, gzip, brotli), the
// time to its first frame, cold (a fresh profile) and warm (the reload after it), unthrottled and on
// Fast 3G (1.6 Mbit/s down, 750 kbit/s up, 150 ms), served plain, gzip-compressed and
// brotli-compressed; and what the game's frames cost the page's main thread while autoplay plays
// level 1, a second and a frame at a time. Both folders are served by the same server with the same
// rules: compressed on the fly with the same settings, hashed names kept for good, other names
// revalidated.
//
//   node bench/web/firstframe.mjs NAME=FOLDER [NAME=FOLDER ...] [--runs N] [--json FILE] [--frames-only]
// A folder is what is served (build-web/ of an older build, build-web/site/ of this one).
// PUPPETEER_MODULES names the node_modules folder that holds puppeteer-core; CHROMIUM the browser.

import {createHash} from 'node:crypto';
import {createServer} from 'node:http';
import {readFile, writeFile} from 'node:fs/promises';
import {createRequire} from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  if (at < 0) return fallback;
  const value = argv[at + 1];
  argv.splice(at, 2);
  return value;
};
const runs = Number(option('--runs', '3'));
const jsonOut = option('--json', '');
const framesOnly = argv.includes('--frames-only');
if (framesOnly) argv.splice(argv.indexOf('--frames-only'), 1);
const builds = argv.map(a => { const [name, folder] = a.split('='); return {name, folder: path.resolve(folder)}; });
if (builds.length === 0 || builds.some(b => !b.folder)) {
  console.error('usage: node firstframe.mjs NAME=FOLDER [NAME=FOLDER ...] [--runs N] [--json FILE] [--frames-only]');
  process.exit(2);
}
const require = createRequire(path.join(process.env.PUPPETEER_MODULES || '.', 'x.js'));
const puppeteer = require('puppeteer-core');

// DevTools' Fast 3G, with the latency the issue names.
const fast3g = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8};
const encodings = ['identity', 'gzip', 'br'];
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
const hashedName = /\.[0-9a-f]{12}\./;

const compressed = new Map();
function encode(bytes, encoding, key) {
  if (encoding === 'identity') return bytes;
  const id = `${key}:${encoding}`;
  if (!compressed.has(id)) {
    compressed.set(id, encoding === 'gzip' ? zlib.gzipSync(bytes, {level: 9}) : zlib.brotliCompressSync(bytes, {
      params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
  }
  return compressed.get(id);
}

const serving = {root: '', encoding: 'identity', bytes: 0};
const server = createServer(async (request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  const file = path.join(serving.root, path.normalize(name === '/' ? '/index.html' : name));
  if (!file.startsWith(serving.root + path.sep)) { response.writeHead(403).end(); return; }
  let raw;
  try { raw = await readFile(file); } catch { response.writeHead(404).end(); return; }
  const tag = `"${createHash('sha256').update(raw).digest('hex').slice(0, 16)}-${serving.encoding}"`;
  const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'ETag': tag, 'Vary': 'Accept-Encoding',
                   'Cache-Control': hashedName.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache'};
  if (request.headers['if-none-match'] === tag) { response.writeHead(304, headers).end(); return; }
  const accepted = (request.headers['accept-encoding'] || '').includes(serving.encoding);
  const encoding = serving.encoding !== 'identity' && accepted && !file.endsWith('.png') ? serving.encoding : 'identity';
  const body = encode(raw, encoding, file);
  if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
  serving.bytes += body.length;
  response.writeHead(200, headers).end(body);
});
await new Promise(resolve => server.listen(Number(process.env.LH_BENCH_PORT || 0), '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
// A worker's own downloads are throttled as the page's are.
let throttle = null;
browser.on('targetcreated', async target => {
  if (!throttle || target.type() !== 'service_worker') return;
  try {
    const session = await target.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', throttle);
  } catch (error) {
    console.warn(`a worker's downloads are not throttled: ${error}`);
  }
});

const viewport = {width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isMobile: true};
async function firstFrame(page, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const t = await page.evaluate(() => window.littlehandsFirstFrame).catch(() => undefined);
    if (t !== undefined) return t;
    await new Promise(resolve => setTimeout(resolve, 20));
  }
  return NaN;
}

// Cold and warm first frames of one build, served one way, with or without throttling.
async function load(build, encoding, throttled) {
  serving.root = build.folder;
  serving.encoding = encoding;
  throttle = throttled ? fast3g : null;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (throttled) await cdp.send('Network.emulateNetworkConditions', fast3g);
  serving.bytes = 0;
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  const cold = await firstFrame(page, 60);
  const coldBytes = serving.bytes;
  // The worker (where there is one) has had its time to store the site before the reload.
  await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready.then(() => true)).catch(() => {});
  await new Promise(resolve => setTimeout(resolve, throttled ? 8000 : 1500));
  serving.bytes = 0;
  await page.reload({waitUntil: 'domcontentloaded'});
  const warm = await firstFrame(page, 60);
  const warmBytes = serving.bytes;
  await context.close();
  return {cold, warm, coldBytes, warmBytes};
}

// Each animation frame's callbacks are timed in the page (the game's frame is one of them): when a
// frame began and how long the main thread spent on it, and when the trace said the victory show began.
const timeFrames = () => {
  const frames = [];
  window.littlehandsFrames = frames;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = callback => request(time => {
    const start = performance.now();
    try { callback(time); } finally { frames.push([start, performance.now() - start]); }
  });
  const log = console.log.bind(console);
  console.log = (...parts) => {
    if (window.littlehandsShowAt === undefined && / show /.test(` ${parts.join(' ')} `)) window.littlehandsShowAt = performance.now();
    log(...parts);
  };
};
// The stretches of level 1 under autoplay whose frames are timed: the first drags (from two seconds
// after the first frame), and the victory show from its start (autoplay wins level 1 after a minute).
const playSeconds = 14;
const showSeconds = 8;
const showWithin = 120;

// Frame times of one stretch: how many, the median, the 95th percentile and the worst.
function frameTimes(frames, from, to) {
  const ms = frames.filter(([start]) => start >= from && start < to).map(([, ms]) => ms).sort((a, b) => a - b);
  const at = share => ms.length ? ms[Math.min(ms.length - 1, Math.floor(share * ms.length))] : NaN;
  return {frames: ms.length, medianMs: at(0.5), p95Ms: at(0.95), worstMs: ms.length ? ms[ms.length - 1] : NaN};
}

// What the game's frames cost the main thread while autoplay plays level 1: script and task time a
// second over the first drags, and the time of a frame over them and over the victory show.
async function frameCost(build) {
  serving.root = build.folder;
  serving.encoding = 'identity';
  throttle = null;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(timeFrames);
  await page.goto(`${base}?args=--autoplay,--trace,--seed,1,--scene,Level1Shadow`, {waitUntil: 'load'});
  await firstFrame(page, 30);
  await new Promise(resolve => setTimeout(resolve, 2000));
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = (m, name) => m.metrics.find(x => x.name === name).value;
  const playFrom = await page.evaluate(() => performance.now());
  const before = await cdp.send('Performance.getMetrics');
  await new Promise(resolve => setTimeout(resolve, playSeconds * 1000));
  const after = await cdp.send('Performance.getMetrics');
  let showAt;
  for (const end = Date.now() + showWithin * 1000; Date.now() < end;) {
    showAt = await page.evaluate(() => window.littlehandsShowAt);
    if (showAt !== undefined) break;
    await new Promise(resolve => setTimeout(resolve, 200));
  }
  if (showAt !== undefined) await new Promise(resolve => setTimeout(resolve, showSeconds * 1000 + 500));
  const frames = await page.evaluate(() => window.littlehandsFrames);
  await context.close();
  const seconds = metric(after, 'Timestamp') - metric(before, 'Timestamp');
  return {scriptMsPerSecond: (metric(after, 'ScriptDuration') - metric(before, 'ScriptDuration')) * 1000 / seconds,
          taskMsPerSecond: (metric(after, 'TaskDuration') - metric(before, 'TaskDuration')) * 1000 / seconds,
          play: frameTimes(frames, playFrom, playFrom + playSeconds * 1000),
          show: showAt === undefined ? null : frameTimes(frames, showAt, showAt + showSeconds * 1000)};
}

const median = values => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const results = [];
try {
  for (const throttled of framesOnly ? [] : [false, true]) {
    for (const encoding of encodings) {
      for (const build of builds) {
        const tries = [];
        for (let i = 0; i < (throttled ? 1 : runs); ++i) tries.push(await load(build, encoding, throttled));
        const row = {build: build.name, encoding, network: throttled ? 'Fast 3G' : 'unthrottled',
                     coldMs: Math.round(median(tries.map(t => t.cold))), warmMs: Math.round(median(tries.map(t => t.warm))),
                     coldBytes: tries[0].coldBytes, warmBytes: tries[0].warmBytes};
        results.push(row);
        console.log(`${row.network.padEnd(12)} ${encoding.padEnd(9)} ${build.name.padEnd(10)} first frame cold ${String(row.coldMs).padStart(6)} ms ` +
                    `(${row.coldBytes} B over the wire), warm ${String(row.warmMs).padStart(6)} ms (${row.warmBytes} B)`);
      }
    }
  }
  for (const build of builds) {
    const cost = await frameCost(build);
    results.push({build: build.name, ...cost});
    console.log(`frames      ${build.name.padEnd(10)} main thread ${cost.taskMsPerSecond.toFixed(1)} ms a second, of it script ${cost.scriptMsPerSecond.toFixed(1)} ms (autoplay, level 1)`);
    for (const [stretch, seconds, t] of [['drags', playSeconds, cost.play], ['show', showSeconds, cost.show]]) {
      if (!t) { console.log(`frames      ${build.name.padEnd(10)} ${stretch}: no victory show within ${showWithin} s`); continue; }
      console.log(`frames      ${build.name.padEnd(10)} ${stretch.padEnd(5)} ${t.frames} frames in ${seconds} s, a frame ${t.medianMs.toFixed(2)} ms ` +
                  `(95 % within ${t.p95Ms.toFixed(2)} ms, worst ${t.worstMs.toFixed(2)} ms)`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
if (jsonOut) await writeFile(jsonOut, JSON.stringify(results, null, 2) + '\n');
