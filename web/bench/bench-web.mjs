// The web version's figures, each beside its goal, measured in Debian's headless Chromium:
//   ratio wasm-solve/native-solve on the start-up task and the 9x9 worst case (goal <= 2),
//   the site's size without the editor library (goal <= 1 MB),
//   load to a working F9 under 4x CPU slowdown (goal <= 1 s).
// Run: node web/bench/bench-web.mjs after scripts/build-web. Not part of the tests.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(root, 'build-web/site');

// The native half, compiled as the normal build compiles (-O2).
const out = mkdtempSync(join(tmpdir(), 'bench-web-'));
const exe = join(out, 'solve_native');
// The picture reader's core (no decoders), as the web build takes it.
const fieldCore = readdirSync(join(root, 'fieldimage')).filter((f) => /^robot_field_.*\.cpp$/.test(f))
  .map((f) => join(root, 'fieldimage', f));
const sources = ['engine', 'taskfile'].flatMap((d) =>
  readdirSync(join(root, d), { recursive: true }).filter((f) => f.endsWith('.cpp')).map((f) => join(root, d, f)));
execFileSync('g++', ['-std=c++20', '-O2', '-DNDEBUG', '-ffunction-sections', '-Wl,--gc-sections', '-o', exe, '-I', join(root, 'engine'), '-I', join(root, 'taskfile'),
  '-I', join(root, 'web/bindings'), '-I', join(root, 'bench'), join(root, 'web/bench/solve_native.cpp'),
  join(root, 'web/bindings/robot_web.cpp'), ...fieldCore, ...sources,
  '-I', join(root, 'fieldimage')], { stdio: 'inherit' });
const runNative = () => execFileSync(exe, { encoding: 'utf8' }).trim().split('\n').map((line) => {
  const [name, micros, ...json] = line.split(' ');
  return { name, micros: Number(micros), json: json.join(' ') };
});

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', ...(process.env.ROBOT_BENCH_FLAGS ? [process.env.ROBOT_BENCH_FLAGS] : [])] });
const page = await browser.newPage();
await page.goto(pathToFileURL(join(site, 'index.html')).href);
await page.waitForSelector('body[data-ready="true"]');
const wasmMicros = (json, reps) => page.evaluate(({ json, reps }) => {
  const t = new self.robotPage.M.Task();
  t.load(json);
  const times = [];
  for (let round = 0; round < 5; ++round) {
    const start = performance.now();
    for (let i = 0; i < reps; ++i) t.solveCount();
    times.push(((performance.now() - start) * 1000) / reps);
  }
  t.delete();
  return times.sort((a, b) => a - b)[2];
}, { json, reps });
// Timed in pairs, a native run right beside a browser run, so that a change in the machine's
// pace hits both alike: the median of the pairs' ratios.
const pairs = {};
for (let round = 0; round < 9; ++round)
  for (const { name, micros, json } of runNative()) {
    const wasm = await wasmMicros(json, name === 'start-up' ? 2000 : 20);
    (pairs[name] ??= []).push({ ratio: wasm / micros, wasm, micros });
  }
for (const [name, list] of Object.entries(pairs)) {
  const m = list.sort((a, b) => a.ratio - b.ratio)[Math.floor(list.length / 2)];
  console.log(`ratio wasm-solve/native-solve ${name}: ${m.ratio.toFixed(2)} (wasm ${m.wasm.toFixed(1)} µs, native ${m.micros.toFixed(1)} µs; goal <= 2)`);
}

const bytes = readdirSync(site).filter((f) => f !== 'editor.js').reduce((n, f) => n + statSync(join(site, f)).size, 0);
const editor = statSync(join(site, 'editor.js')).size;
console.log(`ratio site-without-editor/1MB: ${(bytes / 2 ** 20).toFixed(2)} (${bytes} bytes; the editor ${editor} more; goal <= 1)`);

// Load to a working F9: the time from the start of the navigation until the page is ready,
// plus one F9 on it, with the CPU slowed down four times; the median of five fresh loads.
const loads = [];
for (let i = 0; i < 5; ++i) {
  const context = await browser.newContext();
  const p = await context.newPage();
  const cdp = await context.newCDPSession(p);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await p.goto(pathToFileURL(join(site, 'index.html')).href);
  await p.waitForSelector('body[data-ready="true"]');
  loads.push(await p.evaluate(() => {
    const ready = Number(document.body.dataset.readyAt);
    const start = performance.now();
    self.robotPage.solve();
    const ok = document.getElementById('answer').textContent === 'Подходит клеток: 21';
    return ok ? ready + performance.now() - start : Infinity;
  }));
  await context.close();
}
loads.sort((a, b) => a - b);
console.log(`ratio load-to-F9/1s (4x CPU slowdown): ${(loads[2] / 1000).toFixed(2)} (${loads[2].toFixed(0)} ms; goal <= 1)`);
await browser.close();
