// The page in headless Chromium (Debian's, driven by playwright-core): opened from file:// and
// from a local web server, checked against robot-solve, which runs the same engine natively.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { encodeShare } from '../src/share.js';
import { drawField } from './drawn-field.mjs';

const site = resolve(process.env.ROBOT_WEB_SITE);
const robotSolve = resolve(process.env.ROBOT_SOLVE);
const pageUrl = pathToFileURL(join(site, 'index.html')).href;
const axeSource = readFileSync(new URL('../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
const scratch = mkdtempSync(join(tmpdir(), 'robot-web-'));
let browser;

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.ROBOT_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu'],
  });
});
after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function openPage(options = {}, url = pageUrl) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return { context, page, errors };
}

const answer = (page) => page.textContent('#answer');

function solveNatively(taskText) {
  const file = join(scratch, 'task.robot.json');
  writeFileSync(file, taskText);
  const r = spawnSync(robotSolve, ['--task', file, '--json'], { encoding: 'utf8' });
  const out = JSON.parse(r.stdout);
  return out.error ? `Ошибка: ${out.error.message}` : `Подходит клеток: ${out.count}`;
}

// A seeded generator, so that a failure comes back with the same tasks.
function random(seed) {
  let s = seed >>> 0;
  return (n) => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return Math.floor((s / 2 ** 32) * n);
  };
}

const Sides = ['слева', 'справа', 'сверху', 'снизу'];
const Moves = ['влево', 'вправо', 'вверх', 'вниз'];

function randomProgram(rnd, depth = 0) {
  const lines = [];
  const cond = () => {
    let c = `${Sides[rnd(4)]} свободно`;
    if (rnd(3) === 0) c += ` ${rnd(2) ? 'И' : 'ИЛИ'} ${Sides[rnd(4)]} свободно`;
    return c;
  };
  const count = 1 + rnd(3);
  for (let i = 0; i < count; ++i) {
    const kind = depth > 2 ? 0 : rnd(4);
    if (kind <= 1) lines.push(Moves[rnd(4)]);
    else if (kind === 2) lines.push(`ПОКА ${cond()}`, ...randomProgram(rnd, depth + 1), 'КОНЕЦ');
    else {
      lines.push(`ЕСЛИ ${cond()} ТО`, ...randomProgram(rnd, depth + 1));
      if (rnd(2)) lines.push('ИНАЧЕ', ...randomProgram(rnd, depth + 1));
      lines.push('КОНЕЦ');
    }
  }
  return lines;
}

function randomTask(rnd, is2013) {
  const w = 2 + rnd(8), h = 2 + rnd(8);
  const walls = [];
  const cell = (c, r) => String.fromCharCode(97 + c) + (r + 1);
  for (let c = 0; c < w; ++c)
    for (let r = 0; r < h; ++r) {
      if (c + 1 < w && rnd(5) === 0) walls.push(cell(c, r) + cell(c + 1, r));
      if (r + 1 < h && rnd(5) === 0) walls.push(cell(c, r + 1) + cell(c, r));
    }
  const lr = 'lrud';
  let program2013 = randomProgram(rnd);
  if (rnd(15) === 0) program2013 = program2013.slice(0, -1); // now and then one that does not compile
  return JSON.stringify({
    format: 'ege-robot-task', version: 1, size: `${w}x${h}`, walls,
    target: cell(rnd(w), rnd(h)), form: is2013 ? '2013' : '2011', program2013,
    program2011: [0, 1, 2, 3].map(() => lr[rnd(4)] + lr[rnd(4)]),
  });
}

test('the start-up page gives 21 after F9, as the window does', async () => {
  const { context, page, errors } = await openPage();
  assert.equal(await answer(page), '');
  assert.match(await page.title(), /^Решение задачи Z7 с роботом/);
  await page.keyboard.press('F9');
  assert.equal(await answer(page), 'Подходит клеток: 21');
  assert.equal(await page.locator('[aria-label$=", подходит"]').count(), 21);
  assert.equal(await page.locator('[aria-label="A1, цель, подходит"]').count(), 1, 'a6 is A1 in the picture');
  // A change of the field takes the answer away; F9 from inside the editor solves again.
  await page.click('[data-wall="a1b1"]');
  assert.equal(await answer(page), '');
  await page.click('.cm-content');
  await page.keyboard.press('F9');
  assert.match(await answer(page), /^Подходит клеток: \d+$/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('200 random tasks of both forms opened by share links agree with robot-solve', async () => {
  const { context, page, errors } = await openPage();
  const rnd = random(37);
  const mismatches = [];
  const kinds = new Set();
  for (let i = 0; i < 200; ++i) {
    const text = randomTask(rnd, i % 2 === 0);
    const loads = await page.evaluate(() => self.robotPage.loadCount ?? 0);
    await page.evaluate((h) => { location.hash = h; }, `task=${encodeShare(text)}`);
    await page.waitForFunction((n) => self.robotPage.loadCount === n + 1, loads);
    await page.keyboard.press('F9');
    const expected = solveNatively(text);
    kinds.add(expected.startsWith('Ошибка') ? expected.slice(0, 12) : expected === 'Подходит клеток: 0' ? 'none' : 'some');
    const got = await answer(page);
    if (got !== expected) mismatches.push({ text, expected, got });
  }
  assert.deepEqual(mismatches.slice(0, 3), []);
  assert.ok(kinds.size >= 4, `the tasks should bring counts, none and errors of both kinds: ${[...kinds]}`);
  // A damaged link says so and leaves the task as it was.
  await page.evaluate(() => { location.hash = 'task=%%%'; });
  await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('Ссылка на задание повреждена'));
  assert.deepEqual(errors, []);
  await context.close();
});

test('exam texts translate as robot-solve --exam translates them', async () => {
  const texts = [
    'НАЧАЛО\nПОКА слева свободно ИЛИ сверху свободно\nЕСЛИ слева свободно\nТО влево\nИНАЧЕ вверх\nКОНЕЦ ЕСЛИ\nКОНЕЦ ПОКА\nКОНЕЦ\n',
    'Робот окажется в той же клетке, с которой начал?\nНАЧАЛО\nПОКА <слева свободно> вниз\nПОКА <снизу свободно> вправо\nПОКА <справа свободно> вверх\nПОКА <сверху свободно> влево\nКОНЕЦ\n',
    'Сколько клеток приведенного лабиринта соответствует требованию, что, выполнив предложенную программу, РОБОТ уцелеет и окажется в закрашенной клетке (клетка F6)?\n1 НАЧАЛО\n2 ПОКА <снизу свободно> вниз\n3 ПОКА <справа свободно> вправо\n4 КОНЕЦ\n',
    'НАЧАЛО\nПОКА сверху свободно\nвверз\nКОНЕЦ ПОКА\nКОНЕЦ\n',
    'Страница 7 из 20\nНАЧАЛО\nЕСЛИ справа свободно ТО вправо ИНАЧЕ влево КОНЕЦ ЕСЛИ\n— 12 —\nКОНЕЦ\n',
  ];
  const { context, page, errors } = await openPage();
  for (const text of texts) {
    const file = join(scratch, 'exam.txt');
    writeFileSync(file, text);
    const r = spawnSync(robotSolve, ['--exam', '--translate', '--json', '--program', file], { encoding: 'utf8' });
    const native = JSON.parse(r.stdout);
    await page.click('#exam');
    await page.fill('#examSource', text);
    await page.waitForTimeout(400); // the pause after typing
    const shown = await page.inputValue('#examTranslation');
    const notes = await page.textContent('#examNotes');
    if (native.error) {
      assert.equal(shown, '', text);
      assert.ok(notes.includes(`Ошибка в строке ${native.error.line}: ${native.error.message}`), notes);
      assert.equal(await page.isDisabled('#examOk'), true);
    } else {
      assert.equal(shown, native.translation.join('\n'), text);
      if (native.form === '2011') assert.match(notes, /Вопрос задачи относится к странице ЕГЭ-2011/);
    }
    // The program's lines are marked, the error line too.
    if (native.error) assert.equal(await page.locator('#examMarks .error').count(), 1);
    else assert.ok((await page.locator('#examMarks .program').count()) > 0);
    if (await page.isEnabled('#examOk')) {
      await page.keyboard.press('Control+Enter');
      assert.equal(await page.locator('#examDialog').evaluate((d) => d.open), false);
      const form = await page.evaluate(() => self.robotPage.task.is2013() ? '2013' : '2011');
      assert.equal(form, native.form);
      if (native.target) assert.equal(await page.evaluate(() => self.robotPage.task.target()), native.target);
    } else {
      await page.click('#examCancel');
    }
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('a drawn picture through "Поле с картинки" sets the field', async () => {
  const { context, page, errors } = await openPage();
  const field = { w: 5, h: 4, walls: ['b2c2', 'd4d3', 'a1b1'], target: 'e1', cell: 60 };
  const { width, height, pixels } = drawField(field);
  const png = await page.evaluate(({ width, height, data }) => {
    const c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(data), width, height), 0, 0);
    return c.toDataURL('image/png').split(',')[1];
  }, { width, height, data: [...pixels] });
  await page.click('#picture');
  await page.setInputFiles('#pictureFile', { name: 'поле.png', mimeType: 'image/png', buffer: Buffer.from(png, 'base64') });
  await page.waitForFunction(() => document.getElementById('pictureSummary').textContent !== '');
  assert.match(await page.textContent('#pictureSummary'), /^Поле 5x4, стенок: 3, цель: E4\.\n/);
  // A click on a side toggles it: the wall a1b1 taken away again.
  const box = await page.locator('#picturePreview .overlay').boundingBox();
  const scale = box.width / width;
  await page.mouse.click(box.x + (20 + 60) * scale, box.y + (20 + 3.5 * 60) * scale);
  assert.match(await page.textContent('#pictureSummary'), /стенок: 2,/);
  await page.click('#pictureOk');
  const task = await page.evaluate(() => ({ w: self.robotPage.task.w(), h: self.robotPage.task.h(), walls: self.robotPage.task.walls(), target: self.robotPage.task.target() }));
  assert.deepEqual({ ...task, walls: [...task.walls].sort() }, { w: 5, h: 4, walls: ['b2c2', 'd4d3'], target: 'e1' });
  assert.equal(await page.inputValue('#width'), '5');

  // Not a picture at all.
  await page.click('#picture');
  await page.setInputFiles('#pictureFile', { name: 'x.png', mimeType: 'image/png', buffer: Buffer.from('no picture') });
  await page.waitForFunction(() => document.getElementById('pictureSummary').textContent !== '');
  assert.match(await page.textContent('#pictureSummary'), /^Поле не прочитано: /);
  assert.equal(await page.isDisabled('#pictureOk'), true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the analysis, the step run and the keyboard', async () => {
  const { context, page, errors } = await openPage();
  await page.check('#analysis');
  await page.keyboard.press('F9');
  const cells = await page.evaluate(() => self.robotPage.analysis.cells);
  assert.equal(cells.filter((c) => c.kind === 0).length, 21);
  await page.hover('[data-cell="c3"]');
  const c3 = cells.find((c) => c.cell === 'c3');
  assert.equal(await page.textContent('#sentence'), `C4: ${c3.sentence}`);

  // Shift+click starts the step run; Шаг lights the line; Пуск/Пауза runs it to its end.
  await page.click('[data-cell="c3"]', { modifiers: ['Shift'], position: { x: 20, y: 20 } });
  assert.equal(await page.textContent('#stepText'), 'Начало: C4');
  await page.click('#step');
  assert.equal(await page.locator('.cm-lit-line').count(), 1);
  await page.fill('#speed', '20');
  await page.click('#play');
  await page.waitForFunction(() => document.getElementById('stepText').textContent.startsWith('C4: '), null, { timeout: 20000 });
  assert.equal(await page.textContent('#stepText'), `C4: ${c3.sentence}`);
  await page.keyboard.press('Escape');
  assert.equal(await page.textContent('#stepText'), '');

  // The keyboard alone: a cell focused, a wall by Shift+arrow, the target by Ctrl+Enter,
  // the step run by F8.
  await page.focus('[data-cell="a1"]');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.cell), 'b1');
  await page.keyboard.press('Shift+ArrowUp');
  assert.ok(await page.evaluate(() => self.robotPage.task.hasWall('b1b2')));
  assert.equal(await page.evaluate(() => document.activeElement.dataset.cell), 'b1', 'focus stays on the cell');
  await page.keyboard.press('Control+Enter');
  assert.equal(await page.evaluate(() => self.robotPage.task.target()), 'b1');
  assert.equal(await page.locator('[aria-label="B6, цель"]').count(), 1);
  await page.keyboard.press('F8');
  assert.equal(await page.textContent('#stepText'), 'Начало: B6');
  await page.keyboard.press('F8');
  assert.notEqual(await page.textContent('#stepText'), 'Начало: B6');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Control+r');
  assert.equal(await page.isChecked('#analysis'), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test('task files: saved as a download of .robot.json and opened again', async () => {
  const { context, page, errors } = await openPage({ acceptDownloads: true });
  await page.selectOption('#width', '7');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  assert.equal(download.suggestedFilename(), 'задание.robot.json');
  const saved = readFileSync(await download.path(), 'utf8');
  assert.match(saved, /"size": "7x6"/);
  const edited = saved.replace('"7x6"', '"7x8"');
  await page.setInputFiles('#openFile', { name: 'a.robot.json', mimeType: 'application/json', buffer: Buffer.from(edited) });
  await page.waitForFunction(() => document.getElementById('height').value === '8');
  await page.setInputFiles('#openFile', { name: 'b.robot.json', mimeType: 'application/json', buffer: Buffer.from('{"format": 1}') });
  await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('b.robot.json: '));
  assert.equal(await page.inputValue('#height'), '8', 'a bad file changes nothing');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a phone: 360 px wide, nothing scrolls sideways, sides and buttons large enough to tap', async () => {
  const { context, page, errors } = await openPage({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await page.selectOption('#width', '9');
  await page.selectOption('#height', '9');
  await page.tap('#solve');
  assert.match(await answer(page), /^Подходит клеток: \d+$/);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= 360);
  const smallest = await page.evaluate(() => {
    let side = Infinity, button = Infinity;
    for (const r of document.querySelectorAll('.side')) {
      const b = r.getBoundingClientRect();
      side = Math.min(side, Math.min(b.width, b.height));
    }
    for (const b of document.querySelectorAll('button, select')) {
      const rect = b.getBoundingClientRect();
      if (rect.width) button = Math.min(button, rect.height, rect.width);
    }
    return { side, button };
  });
  assert.ok(smallest.side >= 24, `side ${smallest.side}`);
  assert.ok(smallest.button >= 24, `button ${smallest.button}`);
  // A tap on a side toggles its wall; a long press moves the target.
  await page.tap('[data-wall="a1b1"]');
  assert.ok(await page.evaluate(() => self.robotPage.task.hasWall('a1b1')));
  const c5 = await page.locator('[data-cell="c5"]').boundingBox();
  const cdp = await context.newCDPSession(page);
  const point = { x: c5.x + c5.width / 2, y: c5.y + c5.height / 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(800);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  assert.equal(await page.evaluate(() => self.robotPage.task.target()), 'c5');
  await page.screenshot({ path: join(process.env.ROBOT_WEB_SHOTS || scratch, 'phone-360.png'), fullPage: true });
  assert.deepEqual(errors, []);
  await context.close();
});

test('axe-core finds no serious or critical violation', async () => {
  for (const viewport of [{ width: 1280, height: 900 }, { width: 360, height: 740 }]) {
    const { context, page } = await openPage({ viewport, bypassCSP: true });
    const check = async (what) => {
      await page.addScriptTag({ content: axeSource });
      const result = await page.evaluate(() => self.axe.run(document, { resultTypes: ['violations'] }));
      const bad = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${what}: ${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
      assert.deepEqual(bad, []);
    };
    await check('start');
    await page.check('#analysis');
    await page.keyboard.press('F9');
    await page.click('[data-cell="b2"]', { modifiers: ['Shift'], position: { x: 20, y: 20 } });
    await check('solved, analysed, stepping');
    await page.click('#tab2011');
    await check('ЕГЭ-2011');
    await page.click('#exam');
    await page.fill('#examSource', 'НАЧАЛО\nПОКА сверху свободно\nвверз\nКОНЕЦ ПОКА\nКОНЕЦ\n');
    await page.waitForTimeout(400);
    await check('exam dialog');
    await page.click('#examCancel');
    await page.click('#picture');
    await check('picture dialog');
    await context.close();
  }
});

test('over http: offline after the first visit, and no request but for its own files', async () => {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' };
  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://x').pathname;
    const file = join(site, path === '/' ? 'index.html' : decodeURIComponent(path));
    try {
      const body = readFileSync(file);
      res.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const context = await browser.newContext();
  const requests = [];
  context.on('request', (r) => requests.push(r.url()));
  const page = await context.newPage();
  await page.goto(`${origin}/index.html`);
  await page.waitForSelector('body[data-ready="true"]');
  await page.evaluate(() => navigator.serviceWorker.ready);
  server.close();
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  await page.keyboard.press('F9');
  assert.equal(await answer(page), 'Подходит клеток: 21');
  const foreign = requests.filter((u) => !u.startsWith(`${origin}/`) && !u.startsWith('data:') && !u.startsWith('blob:'));
  assert.deepEqual(foreign, []);
  await context.close();
});
