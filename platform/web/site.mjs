// Makes the site folder of the browser build: exactly the files a web server hands out, nothing of the
// build tree. The game's script, code and content and the icons are named after a hash of their
// contents (so a server may let browsers keep them for good); the page, the worker and the manifest keep
// their names and list this version's files. Each file that gets smaller compressed also comes as .br
// and .gz beside it, for servers that hand out such files as they are.
//
//   node site.mjs BUILD_DIR WEB_SOURCES ICON_SVG RSVG_CONVERT PNGQUANT OUT_DIR [ZOPFLIPNG]
// BUILD_DIR holds littlehands.js, .wasm and .data; WEB_SOURCES this folder (index.html, sw.js);
// ICON_SVG the game's picture the icons are made from; RSVG_CONVERT the program that draws them,
// PNGQUANT the one that makes them small (to a palette, where that looks the same to the eye) and
// ZOPFLIPNG, where given, the one that packs the result tighter (the same pixels, fewer bytes).

import {createHash} from 'node:crypto';
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [build, sources, iconSvg, rsvg, pngquant, out, zopflipng] = process.argv.slice(2);
if (!out) {
  console.error('usage: node site.mjs BUILD_DIR WEB_SOURCES ICON_SVG RSVG_CONVERT PNGQUANT OUT_DIR [ZOPFLIPNG]');
  process.exit(2);
}

// The game's colours: the sky of its buttons for the browser's bars, the page's lavender behind it all.
const theme = '#9ad7ff';
const background = '#f6eefa';
const outline = '#3b2a1f';
// Hex digits of a content hash in a file's name: 48 bits, no clash between two versions in practice.
const hashDigits = 12;

const hash = bytes => createHash('sha256').update(bytes).digest('hex').slice(0, hashDigits);
const hashed = (name, bytes) => {
  const dot = name.indexOf('.');
  return `${name.slice(0, dot)}.${hash(bytes)}${name.slice(dot)}`;
};

rmSync(out, {recursive: true, force: true});
mkdirSync(out, {recursive: true});
const files = new Map();  // name in the site -> contents
const add = (name, bytes) => { files.set(name, bytes); return name; };

// ---- the game
const game = {};
for (const kind of ['js', 'wasm', 'data']) {
  const bytes = readFileSync(path.join(build, `littlehands.${kind}`));
  game[kind] = {name: add(hashed(`littlehands.${kind}`, bytes), bytes), size: bytes.length};
}

// ---- icons, drawn from the game's own picture: on a rounded tile of the theme's colour for the page and
// the home screen, and full-bleed with the picture inside the middle 80 % for systems that cut their own
// shape out of it (maskable).
const art = readFileSync(iconSvg, 'utf8');
const viewBox = /viewBox="([^"]+)"/.exec(art)?.[1];
if (!viewBox) throw new Error(`${iconSvg}: the picture has no viewBox`);
const inner = art.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
const icon = (maskable) => {
  const tile = maskable ? `<rect width="512" height="512" fill="${theme}"/>`
                        : `<rect x="16" y="16" width="480" height="480" rx="104" fill="${theme}" stroke="${outline}" stroke-width="16"/>`;
  const inset = maskable ? 112 : 72;
  const side = 512 - 2 * inset;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">${tile}` +
         `<svg x="${inset}" y="${inset}" width="${side}" height="${side}" viewBox="${viewBox}">${inner}</svg></svg>`;
};
// The quality floor of the palette: below it pngquant refuses, and the full-colour picture is kept.
const paletteQuality = '70-95';
// zopflipng reads and writes files only: it packs in a folder of its own, removed afterwards.
const packFolder = mkdtempSync(path.join(tmpdir(), 'littlehands-icons-'));
const pack = png => {
  if (!zopflipng) return png;
  const [from, to] = [path.join(packFolder, 'in.png'), path.join(packFolder, 'out.png')];
  writeFileSync(from, png);
  execFileSync(zopflipng, ['-y', '-m', from, to], {stdio: 'ignore'});
  const packed = readFileSync(to);
  return packed.length < png.length ? packed : png;
};
const draw = (svg, size) => {
  const png = execFileSync(rsvg, ['--width', String(size), '--height', String(size), '--format', 'png'],
                           {input: svg, maxBuffer: 1 << 26});
  let small = png;
  try {
    small = execFileSync(pngquant, ['--quality', paletteQuality, '--speed', '1', '--strip', '-'],
                         {input: png, maxBuffer: 1 << 26, stdio: ['pipe', 'pipe', 'ignore']});
  } catch {
    // below the quality floor: the full-colour picture stays
  }
  return pack(small);
};
const icons = {};
for (const [key, size, maskable] of [['any192', 192, false], ['any512', 512, false], ['maskable512', 512, true],
                                     ['apple180', 180, true]]) {
  const png = draw(icon(maskable), size);
  icons[key] = add(hashed(`icon-${size}${maskable ? '-maskable' : ''}.png`, png), png);
}
rmSync(packFolder, {recursive: true, force: true});

// ---- the manifest
const manifest = {
  id: './',
  name: 'Little Hands',
  short_name: 'Little Hands',
  description: 'Short touch puzzles for children of two to five.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  display_override: ['fullscreen', 'standalone'],
  orientation: 'landscape',
  theme_color: theme,
  background_color: background,
  icons: [
    {src: icons.any192, sizes: '192x192', type: 'image/png', purpose: 'any'},
    {src: icons.any512, sizes: '512x512', type: 'image/png', purpose: 'any'},
    {src: icons.maskable512, sizes: '512x512', type: 'image/png', purpose: 'maskable'},
  ],
};
add('manifest.webmanifest', Buffer.from(JSON.stringify(manifest, null, 2) + '\n'));

// ---- the page and the worker
const fill = (text, values) => text.replace(/@([A-Z0-9]+)@/g, (all, key) => {
  if (!(key in values)) throw new Error(`no value for ${all}`);
  return values[key];
});
const siteData = {files: {js: game.js.name, wasm: game.wasm.name, data: game.data.name}, manifest: 'manifest.webmanifest',
                  sizes: {js: game.js.size, wasm: game.wasm.size, data: game.data.size}};
add('index.html', Buffer.from(fill(readFileSync(path.join(sources, 'index.html'), 'utf8'), {
  THEME: theme, BACKGROUND: background, ICON192: icons.any192,
  APPLEICON: icons.apple180, SITE: JSON.stringify(siteData),
})));
// The worker's list is every file but itself; its version is the hash of them all.
const listed = [...files.keys()].sort();
const version = hash(Buffer.concat(listed.map(name => Buffer.concat([Buffer.from(name + '\0'), files.get(name)]))));
add('sw.js', Buffer.from(fill(readFileSync(path.join(sources, 'sw.js'), 'utf8'), {
  VERSION: version, FILES: JSON.stringify(listed),
})));

// ---- written out, with compressed copies where they help
const rows = [];
for (const [name, bytes] of [...files].sort()) {
  writeFileSync(path.join(out, name), bytes);
  const row = {name, raw: bytes.length, gzip: bytes.length, brotli: bytes.length};
  if (!name.endsWith('.png')) {
    const gz = zlib.gzipSync(bytes, {level: 9});
    const br = zlib.brotliCompressSync(bytes, {params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}});
    if (gz.length < bytes.length) { writeFileSync(path.join(out, `${name}.gz`), gz); row.gzip = gz.length; }
    if (br.length < bytes.length) { writeFileSync(path.join(out, `${name}.br`), br); row.brotli = br.length; }
  }
  rows.push(row);
}
const sum = key => rows.reduce((s, r) => s + r[key], 0);
const report = {version, files: rows, total: {raw: sum('raw'), gzip: sum('gzip'), brotli: sum('brotli')}};
writeFileSync(path.join(path.dirname(path.resolve(out)), 'site-sizes.json'), JSON.stringify(report, null, 2) + '\n');
const width = Math.max(...rows.map(r => r.name.length));
for (const r of rows) console.log(`   ${r.name.padEnd(width)} ${String(r.raw).padStart(9)} raw ${String(r.gzip).padStart(9)} gzip ${String(r.brotli).padStart(9)} brotli`);
console.log(`   ${'the site'.padEnd(width)} ${String(report.total.raw).padStart(9)} raw ${String(report.total.gzip).padStart(9)} gzip ${String(report.total.brotli).padStart(9)} brotli`);
console.log(`   (${readdirSync(out).length} files in ${out}, version ${version})`);
