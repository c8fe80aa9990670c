// The web build in headless Chromium, served from 127.0.0.1: the first frame is drawn and is no blank
// picture, nothing aborts, a touch on a level button reaches the game, and autoplay wins Level1Shadow
// with the same trace as the native headless run, and the music it plays is, sample for sample, the
// native generator's for the same seed (OUT/music-RATE.wav, rendered natively at the browser's rate).
// Screenshots of the scenes it saw land in OUT.
//
//   node tests/web/smoke.mjs BUILD_WEB NATIVE_TRACE OUT
// PUPPETEER_MODULES names the node_modules folder that holds puppeteer-core; CHROMIUM the browser.

import {createServer} from 'node:http';
import {readFile, mkdir, writeFile} from 'node:fs/promises';
import {createRequire} from 'node:module';
import path from 'node:path';

const [rootArgument, nativeTraceFile, out] = process.argv.slice(2);
if (!rootArgument || !nativeTraceFile || !out) {
  console.error('usage: node smoke.mjs BUILD_WEB NATIVE_TRACE OUT');
  process.exit(2);
}
const root = path.resolve(rootArgument);
const require = createRequire(path.join(process.env.PUPPETEER_MODULES || '.', 'x.js'));
const puppeteer = require('puppeteer-core');

// Autoplay wins level 1 with seed 1 within a minute of game time; the run stops a little after.
const autoplaySeconds = 62;
const failures = [];
const fail = what => { failures.push(what); console.log(`FAIL ${what}`); };
const pass = what => console.log(`ok   ${what}`);

// ---- a static server for the build, on the loopback address only
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
const server = createServer(async (request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
  if (!file.startsWith(root + path.sep)) { response.writeHead(403).end(); return; }
  try {
    const body = await readFile(file);
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'}).end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});

// A page of the game with its trace lines and any error it reports; `prepare` runs in the page before
// anything of its own.
async function openGame(args, viewport, prepare) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (prepare) await page.evaluateOnNewDocument(prepare);
  const game = {page, trace: [], errors: []};
  page.on('console', message => {
    const text = message.text();
    if (/^\d+\.\d{3} \S+/.test(text)) game.trace.push(text);
    if (/Aborted\(|RuntimeError|Uncaught|^ERROR:/.test(text)) game.errors.push(text);
  });
  page.on('pageerror', error => game.errors.push(String(error)));
  await page.goto(`${base}?args=${args.join(',')}`, {waitUntil: 'load'});
  return game;
}

async function until(test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test()) return true;
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  return false;
}

const traced = (game, line) => () => game.trace.some(l => l.endsWith(line));

// How many colours a screenshot has (a blank or failed page has one or two), decoded in the page.
async function screenshot(game, name) {
  const picture = await game.page.screenshot({encoding: 'base64'});
  await writeFile(path.join(out, `${name}.png`), Buffer.from(picture, 'base64'));
  return game.page.evaluate(async data => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return colours.size;
  }, picture);
}

// The intervals between the page's display frames over two seconds.
function frameGaps(page) {
  return page.evaluate(() => new Promise(resolve => {
    const stamps = [];
    const tick = t => {
      stamps.push(t);
      if (t - stamps[0] < 2000) {
        requestAnimationFrame(tick);
        return;
      }
      const gaps = stamps.slice(1).map((s, i) => s - stamps[i]);
      resolve({frames: gaps.length, over25ms: gaps.filter(g => g > 25).length,
               longestMs: Math.round(Math.max(...gaps) * 10) / 10});
    };
    requestAnimationFrame(tick);
  }));
}
const describeFrames = f => `${f.frames} frames in 2 s, ${f.over25ms} gaps over 25 ms (longest ${f.longestMs} ms)`;

// Runs in the page: records the first channel of what the game's sound device plays, from its first
// buffer on, for `musicSeconds` (the boot scene's music; nothing else sounds before level select).
const musicSeconds = 4;
function recordSound(seconds) {
  window.littlehandsSound = {rate: 0, chunks: [], frames: 0};
  const timer = setInterval(() => {
    const sdl = window.Module && window.Module.SDL2;
    const node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
    if (!node) return;
    clearInterval(timer);
    const sound = window.littlehandsSound;
    sound.rate = sdl.audioContext.sampleRate;
    // Added after the game's own handler, so it sees each buffer once the game has filled it.
    node.addEventListener('audioprocess', e => {
      if (sound.frames >= seconds * sound.rate) return;
      const data = e.outputBuffer.getChannelData(0);
      sound.chunks.push(Array.from(data));
      sound.frames += data.length;
    });
  }, 2);
}

// 16-bit mono samples of a WAV file.
async function readWav(file) {
  const bytes = await readFile(file);
  let at = 12;
  while (at + 8 <= bytes.length) {
    const size = bytes.readUInt32LE(at + 4);
    if (bytes.toString('ascii', at, at + 4) === 'data')
      return new Int16Array(bytes.buffer.slice(bytes.byteOffset + at + 8, bytes.byteOffset + at + 8 + size));
    at += 8 + size + (size % 2);
  }
  throw new Error(`${file} has no data chunk`);
}

async function compareMusic() {
  const game = await openGame(['--trace'], {width: 960, height: 540}, `(${recordSound})(${musicSeconds})`);
  const recorded = await until(() => game.page.evaluate(s => window.littlehandsSound.frames >= s * window.littlehandsSound.rate &&
                                                             window.littlehandsSound.rate > 0, musicSeconds), 30);
  if (!recorded) {
    fail('the page played no sound within 30 s');
    await game.page.close();
    return;
  }
  const {rate, chunks} = await game.page.evaluate(() => window.littlehandsSound);
  await game.page.close();
  const played = Float32Array.from(chunks.flat());
  const referenceFile = path.join(out, `music-${rate}.wav`);
  let native;
  try {
    native = await readWav(referenceFile);
  } catch (error) {
    fail(`no native music to compare at ${rate} Hz: ${error.message}`);
    return;
  }
  // The game plays its music at half its level (the boot scene's volume); in 16-bit steps.
  const steps = Array.from(played, x => x * 32768);
  const start = steps.findIndex(x => Math.abs(x) >= 50);
  if (start < 0) {
    fail(`the browser played silence for ${musicSeconds} s`);
    return;
  }
  // Where the music starts among the device's buffers: the offset that matches a tenth of a second well
  // after the start (past the first 50 ms, while its level eases in from nothing).
  const settle = Math.round(0.2 * rate), span = Math.round(0.1 * rate);
  const worstAt = (offset, from, to) => {
    let worst = 0;
    for (let i = from; i < to; i++) worst = Math.max(worst, Math.abs(steps[i] - 0.5 * native[i - offset]));
    return worst;
  };
  let best = -1, bestWorst = Infinity;
  for (let offset = Math.max(0, start - Math.round(0.2 * rate)); offset <= start; offset++) {
    const w = worstAt(offset, start + settle, start + settle + span);
    if (w < bestWorst) [best, bestWorst] = [offset, w];
  }
  const compared = steps.length - (best + settle);
  const worst = worstAt(best, best + settle, steps.length);
  const seconds = (compared / rate).toFixed(1);
  if (worst <= 2) pass(`the browser plays the native music for seed 1: ${seconds} s at ${rate} Hz, sample for sample within ${worst.toFixed(1)} of 32768`);
  else fail(`the browser's music differs from the native one by up to ${worst.toFixed(0)} 16-bit steps over ${seconds} s at ${rate} Hz`);
  report.music = {rate, seconds: Number(seconds), largestDifference: worst};
}

await mkdir(out, {recursive: true});
const report = {};
try {
  // ---- the game as a child meets it: boot, level select, a touch on the first level's button
  const viewport = {width: 1280, height: 720, hasTouch: true};
  const boot = await openGame(['--trace'], viewport);
  if (await until(() => boot.page.evaluate(() => window.littlehandsFirstFrame !== undefined), 20)) {
    report.firstFrameMs = Math.round(await boot.page.evaluate(() => window.littlehandsFirstFrame));
    pass(`first frame drawn ${report.firstFrameMs} ms after the page started loading`);
  } else {
    fail('no first frame within 20 s');
  }
  await new Promise(resolve => setTimeout(resolve, 1000));
  const menuColours = await screenshot(boot, 'MainMenu');
  menuColours > 20 ? pass(`MainMenu drawn (${menuColours} colours sampled)`) : fail(`MainMenu looks blank (${menuColours} colours)`);

  if (await until(traced(boot, 'scene SellectScene'), 15)) pass('the boot scene goes on to level select');
  else fail('level select never came');
  await new Promise(resolve => setTimeout(resolve, 500));
  const selectColours = await screenshot(boot, 'SellectScene');
  selectColours > 20 ? pass('SellectScene drawn') : fail(`SellectScene looks blank (${selectColours} colours)`);

  // The level 1 button sits at (-600, 205) on the 1920 x 1080 canvas, scaled to the screen's height.
  const scale = viewport.height / 1080;
  await boot.page.touchscreen.tap(viewport.width / 2 - 600 * scale, viewport.height / 2 - 205 * scale);
  if (await until(traced(boot, 'scene Level1Shadow'), 5)) pass('a touch on the level 1 button opens level 1');
  else fail('the touch on the level 1 button did not reach the game');

  // A still level: the browser's frames over two seconds, once the animals have slid in and before the
  // hint starts to move (four idle seconds in), beside an empty page's frames measured just after.
  await new Promise(resolve => setTimeout(resolve, 1500));
  report.levelFrames = await frameGaps(boot.page);
  const bare = await browser.newPage();
  await bare.setViewport(viewport);
  await bare.setContent('<!doctype html><title>bare</title><body style="margin:0;background:#fff"></body>');
  report.bareFrames = await frameGaps(bare);
  await bare.close();
  pass(`still level: ${describeFrames(report.levelFrames)}; an empty page: ${describeFrames(report.bareFrames)}`);
  const levelColours = await screenshot(boot, 'Level1Shadow');
  levelColours > 20 ? pass('Level1Shadow drawn') : fail(`Level1Shadow looks blank (${levelColours} colours)`);
  if (boot.errors.length) fail(`errors in the page: ${boot.errors.join(' | ')}`);
  else pass('no abort, no WebAssembly error');
  await boot.page.close();

  // ---- a phone held upright with a high-DPI screen: the canvas fills it at its device pixels
  const upright = await openGame(['--trace'], {width: 540, height: 960, deviceScaleFactor: 2, hasTouch: true});
  if (await until(traced(upright, 'x1920'), 20)) pass(`upright at devicePixelRatio 2: ${upright.trace.find(l => / frame /.test(l))}`);
  else fail(`upright at devicePixelRatio 2 the first frame is not 1080x1920: ${upright.trace.join(' | ')}`);
  await screenshot(upright, 'MainMenu-upright');
  await upright.page.close();

  // ---- autoplay through level 1 in real time, against the native headless trace
  const seedArgs = ['--autoplay', '--trace', '--seed', '1', '--scene', 'Level1Shadow', '--seconds', `${autoplaySeconds}`];
  const started = Date.now();
  const auto = await openGame(seedArgs, {width: 960, height: 540});
  const ended = await until(() => auto.page.evaluate(() => window.littlehandsEnded === true), autoplaySeconds + 60);
  ended ? pass(`autoplay ran ${autoplaySeconds} s of game time in ${Math.round((Date.now() - started) / 1000)} s`)
        : fail('the autoplay run did not end');
  // The window's own event (its first frame) is no game event.
  const webTrace = auto.trace.filter(line => !/^\S+ frame /.test(line));
  const nativeTrace = (await readFile(nativeTraceFile, 'utf8')).split('\n').filter(line => line.length > 0);
  await writeFile(path.join(out, 'autoplay-trace.txt'), webTrace.join('\n') + '\n');
  if (!webTrace.some(line => line.endsWith('won Level1Shadow'))) fail('autoplay did not win Level1Shadow');
  const same = webTrace.length === nativeTrace.length && webTrace.every((line, i) => line === nativeTrace[i]);
  if (same) {
    pass(`autoplay wins Level1Shadow with the native trace (${webTrace.length} lines)`);
  } else {
    const at = webTrace.findIndex((line, i) => line !== nativeTrace[i]);
    fail(`the trace differs from the native one at line ${at + 1}: "${webTrace[at]}" against "${nativeTrace[at]}"`);
  }
  if (auto.errors.length) fail(`errors in the autoplay page: ${auto.errors.join(' | ')}`);
  await auto.page.close();

  // ---- the music as the browser plays it, against the native generator's for the boot's seed
  await compareMusic();
} catch (error) {
  fail(`the smoke test itself failed: ${error.stack || error}`);
} finally {
  await browser.close();
  server.close();
}
await writeFile(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
console.log(failures.length ? `web smoke test: ${failures.length} failed` : 'web smoke test: all passed');
process.exit(failures.length ? 1 : 0);
