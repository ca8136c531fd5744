// Bundles the page into the site folder: node web/build.mjs ENGINE.js SITE VERSION.
// app.js holds the page, editor.js the program editor (CodeMirror and the robot language's
// colours), robot-engine.js the engine with its wasm inside; sw.js keeps them for offline use.
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [engine, site, version] = process.argv.slice(2);
if (!engine || !site || !version) {
  console.error('Запуск: node web/build.mjs ENGINE.js SITE VERSION');
  process.exit(64);
}
const here = dirname(fileURLToPath(import.meta.url));
rmSync(site, { recursive: true, force: true });
mkdirSync(site, { recursive: true });

const common = { bundle: true, minify: true, format: 'iife', target: 'chrome90', legalComments: 'none' };
await build({ ...common, entryPoints: [join(here, 'src/app.js')], outfile: join(site, 'app.js') });
await build({ ...common, entryPoints: [join(here, 'src/editor.js')], outfile: join(site, 'editor.js') });
copyFileSync(engine, join(site, 'robot-engine.js'));
copyFileSync(join(here, 'style.css'), join(site, 'style.css'));
copyFileSync(join(here, 'icon.svg'), join(site, 'icon.svg'));
writeFileSync(join(site, 'index.html'),
  readFileSync(join(here, 'index.html'), 'utf8').replaceAll('@VERSION@', version));

// The service worker lists every file with a digest of all of them, so that a new site
// replaces the old cache at once.
const files = readdirSync(site).sort();
const digest = createHash('sha256');
for (const f of files) digest.update(f).update(readFileSync(join(site, f)));
const sw = readFileSync(join(here, 'src/sw.js'), 'utf8')
  .replace('@FILES@', JSON.stringify(['./', ...files]))
  .replace('@CACHE@', `ege-robot-${version}-${digest.digest('hex').slice(0, 12)}`);
writeFileSync(join(site, 'sw.js'), sw);
