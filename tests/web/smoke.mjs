// The web build's site folder in headless Chromium, served from 127.0.0.1: the first frame is drawn and
// is no blank picture, nothing aborts, a touch on a level button reaches the game; the site is
// installable, holds no build file, plays offline after one visit and takes a new deployment whole; a
// damaged scene file in the content is reported once, and nothing aborts; a browser without WebGL
// draws it in software; held
// upright it shows the turn picture and holds game time; through turns and resizes the mute button stays
// where a tap mutes, and that tap is kept across a reload; and autoplay wins Level1Shadow with the same
// trace as the native headless run, and the music it plays is, sample for sample, the native
// generator's for the same seed (OUT/music-RATE.wav, rendered natively at the browser's rate).
// Screenshots of the scenes it saw land in OUT.
//
//   node tests/web/smoke.mjs BUILD_WEB NATIVE_TRACE OUT
// PUPPETEER_MODULES names the node_modules folder that holds puppeteer-core; CHROMIUM the browser.

import {createServer} from 'node:http';
import {execFileSync} from 'node:child_process';
import {copyFile, readFile, readdir, mkdir, writeFile} from 'node:fs/promises';
import {createRequire} from 'node:module';
import path from 'node:path';

const [rootArgument, nativeTraceFile, out] = process.argv.slice(2);
if (!rootArgument || !nativeTraceFile || !out) {
  console.error('usage: node smoke.mjs BUILD_WEB NATIVE_TRACE OUT');
  process.exit(2);
}
const root = path.resolve(rootArgument);
// The site maker and the picture its icons come from, for the next version the update check deploys.
const sources = path.join(path.dirname(new URL(import.meta.url).pathname), '../../platform/web');
const icon = path.join(sources, '../../assets/sprites/animal_cat.svg');
const require = createRequire(path.join(process.env.PUPPETEER_MODULES || '.', 'x.js'));
const puppeteer = require('puppeteer-core');

// Autoplay wins level 1 with seed 1 within a minute of game time; the run stops a little after.
const autoplaySeconds = 62;
const failures = [];
const fail = what => { failures.push(what); console.log(`FAIL ${what}`); };
const pass = what => console.log(`ok   ${what}`);

// ---- a static server for the site folder, on the loopback address only, as the README asks of one: the
// pre-compressed copy the browser accepts, the types, and the caching of hashed names. It can be taken
// down (every request then fails as with no network), switched to another folder (a new deployment), and
// made to hand out the content package damaged (served as it is then, not from its compressed copies).
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
const serving = {root: path.join(root, 'site'), down: false, failing: null, damage: null};
const server = createServer(async (request, response) => {
  if (serving.down) { request.socket.destroy(); return; }
  const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  if (serving.failing && serving.failing.test(name)) { response.writeHead(503).end(); return; }
  const file = path.join(serving.root, path.normalize(name === '/' ? '/index.html' : name));
  if (!file.startsWith(serving.root + path.sep)) { response.writeHead(403).end(); return; }
  const damaged = serving.damage && name.endsWith('.data');
  const accepts = damaged ? '' : request.headers['accept-encoding'] || '';
  const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding',
                   'Cache-Control': /\.[0-9a-f]{12}\./.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache'};
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepts.includes(encoding)) continue;
    try {
      const body = await readFile(file + suffix);
      response.writeHead(200, {...headers, 'Content-Encoding': encoding}).end(body);
      return;
    } catch {}
  }
  let body;
  try {
    body = await readFile(file);
  } catch {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, headers).end(damaged ? serving.damage(body) : body);
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const base = `${origin}/index.html`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});

// A page of the game with its trace lines and any error it reports; in a browser context of its own when
// one is given (a fresh one has an empty cache and no worker); `prepare` runs in the page before anything
// of its own.
async function openGame(args, viewport, context = browser, prepare = undefined) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  if (prepare) await page.evaluateOnNewDocument(prepare);
  const game = {page, trace: [], errors: [], lines: []};
  page.on('console', message => {
    const text = message.text();
    game.lines.push(text);
    if (/^\d+\.\d{3} \S+/.test(text)) game.trace.push(text);
    if (/Aborted\(|RuntimeError|Uncaught|^ERROR:/.test(text)) game.errors.push(text);
  });
  page.on('pageerror', error => game.errors.push(String(error)));
  await page.goto(`${base}?args=${args.join(',')}`, {waitUntil: 'load'});
  return game;
}

const firstFrame = (game, seconds = 20) =>
  until(() => game.page.evaluate(() => window.littlehandsFirstFrame !== undefined), seconds);
const turnShown = game => game.page.evaluate(() => !document.getElementById('turn').hidden);

// The colour of one pixel of the page, at CSS pixels (x, y).
async function pixelAt(page, x, y) {
  const picture = await page.screenshot({encoding: 'base64', clip: {x: Math.round(x), y: Math.round(y), width: 1, height: 1}});
  return page.evaluate(async data => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(1, 1);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return [...context.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, picture);
}

// Where level select's mute button stands on a screen of w x h CSS pixels at the ratio dpr: at (700, 480)
// of the 1920 x 1080 canvas, its x fitted to the screen's pixels as the fitting rule says.
function muteButton(w, h, dpr) {
  const pw = Math.floor(w * dpr), ph = Math.floor(h * dpr);
  let factor = 1;
  if (Math.trunc(pw / 16) !== Math.trunc(ph / 9)) {
    const c = Math.round(Math.hypot(pw, ph));
    factor = c / 2203 - (ph <= 1080 ? 0 : ph / 1080 - 1);
  }
  const scale = h / 1080;
  // The disc left of the note: yellow while the music plays, grey while it is muted.
  return {x: w / 2 + 700 * factor * scale, y: h / 2 - 480 * scale, discX: w / 2 + (700 * factor - 27) * scale};
}
const yellow = ([r, g, b]) => r > 200 && g > 170 && b < 120;
const grey = ([r, g, b]) => Math.abs(r - g) < 20 && Math.abs(g - b) < 20 && r > 150;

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
  // In a profile of its own: the mute a test before it kept in the browser's storage is not this page's.
  const own = await browser.createBrowserContext();
  try {
    await recordAndCompareMusic(own);
  } finally {
    await own.close();
  }
}

async function recordAndCompareMusic(context) {
  const game = await openGame(['--trace'], {width: 960, height: 540}, context, `(${recordSound})(${musicSeconds})`);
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
  const cdp = await boot.page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  installabilityErrors.length === 0 ? pass('installable: the browser\'s check finds no error')
    : fail(`not installable: ${installabilityErrors.map(e => e.errorId).join(', ')}`);
  const {errors: manifestErrors} = await cdp.send('Page.getAppManifest');
  manifestErrors.length === 0 ? pass('the manifest parses without a complaint')
    : fail(`the manifest: ${manifestErrors.map(e => e.message).join(' | ')}`);
  // The bar filled with the download, to its end.
  const filled = await boot.page.evaluate(() => Number(document.getElementById('fill').getAttribute('width')));
  filled === 364 ? pass('the loading bar filled with the download') : fail(`the loading bar stopped at ${filled} of 364`);
  // The game's own folder in the browser's storage is there for it to keep its settings in.
  const storage = await boot.page.evaluate(async () => ({
    save: typeof Module.persistSettings, databases: (await indexedDB.databases()).map(d => d.name)}));
  storage.save === 'function' && storage.databases.includes('/settings')
    ? pass('the settings folder /settings lives in the browser\'s storage')
    : fail(`no settings folder in the browser's storage (${JSON.stringify(storage)})`);
  if (boot.errors.length) fail(`errors in the page: ${boot.errors.join(' | ')}`);
  else pass('no abort, no WebAssembly error');
  await boot.page.close();

  // ---- no build file is served: the site folder holds the worker's list, the worker, and their
  // compressed copies, and nothing else; the build tree's files are not there to be asked for.
  const workerText = await readFile(path.join(root, 'site', 'sw.js'), 'utf8');
  const listed = JSON.parse(/const files = (\[.*\]);/.exec(workerText)[1]);
  const allowed = new Set([...listed, 'sw.js'].flatMap(name => [name, `${name}.br`, `${name}.gz`]));
  const stray = (await readdir(path.join(root, 'site'))).filter(name => !allowed.has(name));
  stray.length === 0 ? pass(`the site folder holds exactly the ${listed.length + 1} files of the site (and their compressed copies)`)
                     : fail(`the site folder holds files that are not the site's: ${stray.join(', ')}`);
  const buildFiles = ['CMakeCache.txt', 'compile_commands.json', 'build.log', 'Makefile', 'littlehands.wasm',
                      'littlehands.js', 'littlehands.data', 'site-sizes.json', 'assets/project.json'];
  const served = [];
  for (const name of buildFiles)
    if ((await fetch(`${origin}/${name}`)).status !== 404) served.push(name);
  served.length === 0 ? pass('no build file is served') : fail(`build files are served: ${served.join(', ')}`);

  // ---- playable offline after exactly one visit, in a fresh profile: the worker has
  // stored the whole site by the time it is active, and with the server gone a reload plays.
  const tablet = {width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isMobile: true};
  const fresh = await browser.createBrowserContext();
  const visit = await openGame(['--trace'], tablet, fresh);
  if (!await firstFrame(visit)) fail('no first frame on the tablet');
  const stored = await visit.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (registration.active.state !== 'activated') await new Promise(r => setTimeout(r, 50));
    const names = await caches.keys();
    return {names, count: names.length ? (await (await caches.open(names[0])).keys()).length : 0};
  });
  stored.count === listed.length ? pass(`after one visit the worker holds all ${stored.count} files`)
    : fail(`after one visit the worker holds ${stored.count} of ${listed.length} files`);
  const oldStore = stored.names[0];
  serving.down = true;
  visit.trace.length = 0;
  await visit.page.reload({waitUntil: 'load'});
  const offline = await firstFrame(visit) && await until(traced(visit, 'scene MainMenu'), 5);
  offline ? pass('with the server gone, a reload after one visit plays') : fail('offline, the reload does not play');

  // ---- a new deployment: the worker of the next version fills its own store and the old one goes; the
  // start after that runs the new version whole, offline too.
  const next = path.join(out, 'next-build');
  await mkdir(next, {recursive: true});
  for (const kind of ['wasm', 'data']) await copyFile(path.join(root, `littlehands.${kind}`), path.join(next, `littlehands.${kind}`));
  await writeFile(path.join(next, 'littlehands.js'), (await readFile(path.join(root, 'littlehands.js'), 'utf8')) + '\n// the next version\n');
  execFileSync(process.execPath, [path.join(sources, 'site.mjs'), next, sources, icon, process.env.RSVG_CONVERT || 'rsvg-convert',
                                  process.env.PNGQUANT || 'pngquant', path.join(next, 'site')], {stdio: 'ignore'});
  const nextScript = /"js":"([^"]+)"/.exec(await readFile(path.join(next, 'site', 'index.html'), 'utf8'))[1];
  serving.root = path.join(next, 'site');
  serving.down = false;
  await visit.page.reload({waitUntil: 'load'});
  const updated = await until(() => visit.page.evaluate(async oldStore => {
    const names = await caches.keys();
    const registration = await navigator.serviceWorker.getRegistration();
    return names.length === 1 && registration.active && registration.active.state === 'activated' &&
           !registration.installing && !registration.waiting && names[0] !== oldStore;
  }, oldStore).catch(() => false), 20);
  if (!updated) fail('the next version\'s worker did not take over');
  serving.down = true;
  visit.trace.length = 0;
  await visit.page.reload({waitUntil: 'load'});
  const nowRuns = await visit.page.evaluate(() => site.files.js);
  const stores = await visit.page.evaluate(() => caches.keys());
  if (updated && nowRuns === nextScript && stores.length === 1 && await firstFrame(visit))
    pass(`after an update the next start runs the new version (${nowRuns}), offline, from one store`);
  else fail(`after an update the start runs ${nowRuns} (the new one is ${nextScript}), stores: ${stores.join(', ')}`);
  if (visit.errors.length) fail(`errors in the offline page: ${visit.errors.join(' | ')}`);
  serving.down = false;
  serving.root = path.join(root, 'site');
  await fresh.close();

  // ---- a download that fails shows the sad cloud and its button; once the server is well again, a tap
  // on the button loads the game.
  const unlucky = await browser.createBrowserContext();
  serving.failing = /\.wasm$/;
  const failing = await openGame(['--trace'], tablet, unlucky);
  const sad = await until(() => failing.page.evaluate(() => !document.getElementById('failed').hidden), 10);
  await screenshot(failing, 'failed');
  serving.failing = null;
  const retry = await failing.page.evaluate(() => {
    const box = document.getElementById('retry').getBoundingClientRect();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  });
  await Promise.all([failing.page.waitForNavigation({waitUntil: 'load'}), failing.page.touchscreen.tap(retry.x, retry.y)]);
  sad && await firstFrame(failing) ? pass('a failed download shows the retry picture, and its button loads the game')
                                   : fail(`a failed download: retry picture ${sad ? 'shown' : 'missing'}, the retry did not load the game`);
  await unlucky.close();

  // ---- a scene file damaged in the content package: the loader's error is thrown, caught and reported
  // once, naming the file and the line, as natively; nothing aborts, and no scene starts.
  const spoilt = await browser.createBrowserContext();
  serving.damage = body => {
    // The comma after the first object's id becomes a semicolon: that scene is no JSON any more.
    const at = body.indexOf('"id": "background",');
    const copy = Buffer.from(body);
    if (at >= 0) copy[at + '"id": "background"'.length] = ';'.charCodeAt(0);
    return copy;
  };
  const broken = await openGame(['--trace'], tablet, spoilt);
  const reported = line => /littlehands: \S*scenes\/\w+\.json: malformed JSON near line \d+/.test(line);
  await until(() => broken.lines.some(reported), 20);
  await new Promise(resolve => setTimeout(resolve, 1000));
  serving.damage = null;
  const reports = broken.lines.filter(reported);
  reports.length === 1 && broken.errors.length === 0 && !broken.trace.some(l => / scene /.test(l))
    ? pass(`a damaged scene file is reported once, and nothing aborts: ${reports[0].replace(/ \[json[\s\S]*/, '')}`)
    : fail(`a damaged scene file: ${reports.length} reports, errors ${broken.errors.join(' | ') || 'none'}, ` +
           `scenes ${broken.trace.filter(l => / scene /.test(l)).join(', ') || 'none'}`);
  await spoilt.close();

  // ---- a phone held upright: the picture of a device turning, and game time held (the boot scene would
  // go on to level select after 5 s); turned sideways, the game goes on.
  const phoneUpright = {width: 412, height: 915, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true};
  const phoneSideways = {...phoneUpright, width: 915, height: 412};
  const phone = await openGame(['--trace'], phoneUpright);
  await until(() => turnShown(phone), 5);
  await new Promise(resolve => setTimeout(resolve, 6000));
  await screenshot(phone, 'upright');
  const held = await turnShown(phone) && !phone.trace.some(l => l.endsWith('scene SellectScene'));
  held ? pass('upright: the turn picture shows and game time stands (still at the boot scene after 6 s)')
       : fail(`upright: turn picture ${await turnShown(phone) ? 'shown' : 'missing'}, trace: ${phone.trace.join(' | ')}`);
  await phone.page.setViewport(phoneSideways);
  const goesOn = await until(async () => !await turnShown(phone), 3) && await until(traced(phone, 'scene SellectScene'), 8);
  goesOn ? pass('turned sideways, the picture goes and the game goes on to level select')
         : fail('turned sideways, the game does not go on');

  // ---- turns and resizes in level select: the mute button is where the fitting puts it for each new
  // screen, and a tap there mutes and unmutes.
  await new Promise(resolve => setTimeout(resolve, 500));
  const shapes = [['phone sideways', phoneSideways], ['tablet', tablet], ['phone sideways again', phoneSideways]];
  for (const [label, shape] of shapes) {
    await phone.page.setViewport(shape);
    await new Promise(resolve => setTimeout(resolve, 400));
    const button = muteButton(shape.width, shape.height, shape.deviceScaleFactor);
    const before = await pixelAt(phone.page, button.discX, button.y);
    await phone.page.touchscreen.tap(button.x, button.y);
    await new Promise(resolve => setTimeout(resolve, 300));
    const muted = await pixelAt(phone.page, button.discX, button.y);
    await phone.page.touchscreen.tap(button.x, button.y);
    await new Promise(resolve => setTimeout(resolve, 300));
    const again = await pixelAt(phone.page, button.discX, button.y);
    if (yellow(before) && grey(muted) && yellow(again))
      pass(`${label} (${shape.width}x${shape.height}): the mute button is on screen and mutes and unmutes`);
    else fail(`${label}: the mute button is not where it belongs (colours ${before} / ${muted} / ${again})`);
  }
  await screenshot(phone, 'SellectScene-phone');
  if (phone.errors.length) fail(`errors in the phone's page: ${phone.errors.join(' | ')}`);
  await phone.page.close();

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

  // ---- the mute button's state is kept in the browser's storage: a tap on it holds across a reload
  const kept = await openGame(['--trace'], viewport);
  // The mute button sits at (700, 480) on the 1920 x 1080 canvas; a square inside its picture.
  const mute = {x: viewport.width / 2 + 700 * scale, y: viewport.height / 2 - 480 * scale};
  const muteSquare = {x: mute.x - 20, y: mute.y - 20, width: 40, height: 40};
  const levelSelect = async () => {
    const shown = await until(traced(kept, 'scene SellectScene'), 20);
    await new Promise(resolve => setTimeout(resolve, 500));
    return shown;
  };
  if (await levelSelect()) {
    const playing = await kept.page.screenshot({encoding: 'base64', clip: muteSquare});
    await kept.page.touchscreen.tap(mute.x, mute.y);
    await new Promise(resolve => setTimeout(resolve, 1000));
    const muted = await kept.page.screenshot({encoding: 'base64', clip: muteSquare});
    kept.trace.length = 0;
    await kept.page.reload({waitUntil: 'load'});
    const again = (await levelSelect()) && await kept.page.screenshot({encoding: 'base64', clip: muteSquare});
    if (muted === playing) fail('a tap on the mute button did not change it');
    else if (again !== muted) fail('the mute button was not kept across a reload');
    else pass('a tap on the mute button is kept across a reload (the browser\'s storage)');
  } else {
    fail('level select never came for the mute button');
  }
  if (kept.errors.length) fail(`errors in the settings page: ${kept.errors.join(' | ')}`);
  await kept.page.close();

  // ---- the music as the browser plays it, against the native generator's for the boot's seed
  await compareMusic();

  // ---- a browser without WebGL (a blocked graphics card, WebGL switched off): the game draws with
  // SDL's software renderer, and plays on to level select.
  const plain = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-3d-apis', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const drawn = await openGame(['--trace'], viewport, plain);
    const software = await firstFrame(drawn) && await until(() => drawn.trace.some(l => / frame first software /.test(l)), 5);
    const onward = software && await until(traced(drawn, 'scene SellectScene'), 15);
    await new Promise(resolve => setTimeout(resolve, 500));
    const colours = await screenshot(drawn, 'no-webgl');
    software && onward && colours > 20 && drawn.errors.length === 0
      ? pass(`without WebGL the game draws in software (${colours} colours sampled) and goes on to level select`)
      : fail(`without WebGL: ${drawn.trace.find(l => / frame first /.test(l)) || 'no first frame'}, ` +
             `${onward ? '' : 'no level select, '}${colours} colours, ` +
             `${[...drawn.errors, ...drawn.lines.filter(l => /^littlehands: cannot/.test(l))].join(' | ') || 'no errors'}`);
  } finally {
    await plain.close();
  }
} catch (error) {
  fail(`the smoke test itself failed: ${error.stack || error}`);
} finally {
  await browser.close();
  server.close();
}
await writeFile(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
console.log(failures.length ? `web smoke test: ${failures.length} failed` : 'web smoke test: all passed');
process.exit(failures.length ? 1 : 0);
