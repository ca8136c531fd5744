// The bindings in Node: the same engine as the page's, called as the page calls it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { decodeShare, encodeShare } from '../src/share.js';
import { drawField } from './drawn-field.mjs';

const require = createRequire(import.meta.url);
const engine = process.env.ROBOT_WEB_ENGINE;
const M = await require(engine)();

test('the start-up task solves to 21; errors come back as the window words them', () => {
  const t = new M.Task();
  const r = t.solve();
  assert.equal(r.ok, true);
  assert.equal(r.count, 21);
  assert.equal(r.results[0], 'a1a2a3a4a5a6');

  t.setProgram2013(['ПОКА сверху свободно', '  вверх', '  вниз', 'КОНЕЦ']);
  const loops = t.solve();
  assert.deepEqual([loops.ok, loops.syntax, loops.error], [false, false, 'Ошибка: Эта программа зацикливается.']);

  t.setProgram2013(['вверх', 'ПОКА']);
  const syntax = t.solve();
  assert.equal(syntax.ok, false);
  assert.equal(syntax.syntax, true);
  assert.equal(syntax.errorLine, 2);
  assert.match(syntax.error, /^Ошибка: /);
  t.delete();
});

test('walls: a toggle in any letter case, nothing outside the field or between non-neighbours', () => {
  const t = new M.Task();
  const before = t.walls().length;
  for (const [wall, accepted] of [['a1b1', true], ['A1B1', true], ['a1c1', false], ['f6g6', false], ['a1', false]])
    assert.equal(t.toggleWall(wall), accepted, wall);
  assert.equal(t.walls().length, before, 'a1b1 added and removed again');
  t.setWalls(['A1B1', 'a1a3', 'zz99']);
  assert.deepEqual(t.walls(), ['a1b1']);
  t.delete();
});

test('resizing keeps walls and the target in place from the top and drops what falls outside', () => {
  const t = new M.Task();
  t.setWalls(['a1b1', 'e6f6', 'c3c4']);
  t.setSize(6, 7);
  assert.deepEqual(t.walls(), ['a2b2', 'e7f7', 'c4c5']);
  assert.equal(t.target(), 'a7');
  t.setSize(6, 6);
  t.setSize(5, 5);
  assert.deepEqual(t.walls(), ['c2c3']);
  assert.equal(t.target(), 'a5');
  t.setTarget('e1');
  t.setSize(2, 2);
  assert.equal(t.target(), 'b1');
  assert.equal(t.setTarget('c1'), false);
  t.setSize(12, 1); // clamped to 9 x 2
  assert.deepEqual([t.w(), t.h()], [9, 2]);
  t.delete();
});

test('task files: written as the window writes them, read back, and a bad one refused in Russian', () => {
  const t = new M.Task();
  t.setSize(5, 4);
  t.setIs2013(false);
  t.setPair(2, 3, 1);
  const json = t.toJson();
  assert.match(json, /"format": "ege-robot-task"/);
  const u = new M.Task();
  assert.equal(u.load(json), '');
  assert.equal(u.toJson(), json);
  assert.equal(u.is2013(), false);
  assert.deepEqual(u.pairs2011().slice(4, 6), [3, 1]);
  for (const bad of ['', '{', '{"format": "other", "version": 1}', '{"format": "ege-robot-task", "version": 1, "size": "1x1"}'])
    assert.match(u.load(bad), /[а-яё]/i, JSON.stringify(bad));
  assert.equal(u.toJson(), json, 'a refused file leaves the task as it was');
  assert.equal(u.load('{"format": "ege-robot-task", "version": 1, "walls": ["A1B1"]}'), '');
  assert.deepEqual(u.walls(), ['a1b1']);
  t.delete();
  u.delete();
});

test('the analysis and the step run agree with the solve run on every cell', () => {
  const t = new M.Task();
  t.setWalls(['a2b2', 'c3c4', 'd1e1']);
  t.setProgram2013(['ПОКА справа свободно', '  вправо', 'КОНЕЦ', 'ПОКА сверху свободно', '  вверх', '  вниз', 'КОНЕЦ']);
  for (const is2013 of [true, false]) {
    t.setIs2013(is2013);
    const a = t.analyse();
    assert.equal(a.ok, true);
    assert.equal(a.cells.length, 36);
    const solve = t.solve();
    if (solve.ok) assert.equal(a.count, solve.count);
    else assert.notEqual(a.solveStop, -1);
    for (const o of a.cells) {
      assert.equal(t.startStep(o.cell), '');
      let s, n = 0;
      do s = t.nextStep(); while (!s.finished && ++n < 5000);
      assert.equal(s.finished, true);
      assert.deepEqual(s.outcome, o, o.cell);
    }
  }
  t.setIs2013(true);
  t.setProgram2013(['ПОКА']);
  assert.match(t.startStep('a1'), /^Ошибка: /);
  assert.equal(t.analyse().ok, false);
  assert.match(t.startStep('z9'), /^Ошибка: /);
  t.delete();
});

test('what-if: each interior side\'s count is the count of the field with that wall toggled', () => {
  const t = new M.Task();
  t.setSize(4, 3);
  t.setWalls(['a1b1', 'c2c3']);
  const segments = t.whatIf();
  assert.equal(segments.length, 3 * 3 + 4 * 2);
  for (const s of segments) {
    assert.equal(s.present, t.hasWall(s.wall), s.wall);
    t.toggleWall(s.wall);
    const r = t.solve();
    assert.equal(s.stops, !r.ok, s.wall);
    if (r.ok) assert.equal(s.count, r.count, s.wall);
    else assert.equal(`Ошибка: ${s.stopMessage}`, r.error, s.wall);
    t.toggleWall(s.wall);
  }
  t.delete();
});

test('exam texts: the dialog\'s notes, its form and what OK may set', () => {
  const cases = [
    { what: 'empty', text: '  \n', page: '2013', ok: false, notes: ['Вставьте текст задачи (Ctrl+V): программа появится справа.'] },
    { what: 'error', text: 'НАЧАЛО\nКОНЕЦ ПОКА\nКОНЕЦ\n', page: '2013', ok: false, note: /^Ошибка в строке 2: / },
    {
      what: 'question of the other form',
      text: 'Робот окажется в той же клетке, с которой начал?\nНАЧАЛО\nПОКА <слева свободно> вниз\nПОКА <снизу свободно> вправо\nПОКА <справа свободно> вверх\nПОКА <сверху свободно> влево\nКОНЕЦ\n',
      page: '2013', ok: true, form: '2011', pairs: [0, 3, 3, 1, 1, 2, 2, 0],
      note: /^Вопрос задачи относится к странице ЕГЭ-2011: программа переведена для неё, и OK перейдёт на эту страницу\.$/,
    },
    { what: 'no question: the page\'s form', text: 'ПОКА <слева свободно> вниз\n', page: '2011', ok: false, form: '2011', note: /^На странице ЕГЭ-2011 ровно четыре цикла ПОКА, а в программе 1: / },
    { what: 'target in labels', text: 'в закрашенной клетке (клетка F6)?\nПОКА <снизу свободно> вниз\n', page: '2013', ok: true, form: '2013', target: 'f1' },
  ];
  for (const c of cases) {
    const d = M.examDialog(c.text, c.page, 6, 6);
    assert.equal(d.acceptable, c.ok, c.what);
    if (c.notes) assert.deepEqual(d.notes, c.notes, c.what);
    if (c.note) assert.ok(d.notes.some((n) => c.note.test(n)), `${c.what}: ${d.notes}`);
    if (c.form) assert.equal(d.translation.form, c.form, c.what);
    if (c.pairs) assert.deepEqual(d.pairs, c.pairs, c.what);
    if (c.target) assert.equal(d.translation.target, c.target, c.what);
    assert.equal(d.translation.lineRoles.length, c.text.split('\n').length, c.what); // as the marks count them
  }
});

test('pictures: RGBA pixels give the field, transparency counts as white, a blank one is an error', () => {
  const field = { w: 5, h: 4, walls: ['b2c2', 'd4d3'], target: 'e1' };
  const { width, height, pixels } = drawField(field);
  const p = new M.Picture(pixels, width, height);
  const r = p.reading();
  assert.equal(r.found, true, r.error);
  assert.deepEqual([r.w, r.h, r.target], [5, 4, 'e1']);
  assert.deepEqual([...p.walls()].sort(), [...field.walls].sort());
  assert.match(p.summary(), /^Поле 5x4, стенок: 2, цель: E4\./);
  const side = r.sides.findIndex((s) => s.wall === 'a1b1');
  p.toggleSide(side);
  assert.match(p.summary(), /стенок: 3/);
  p.delete();

  const clear = new Uint8Array(pixels);
  for (let i = 0; i < clear.length; i += 4) if (clear[i] === 255) clear[i] = clear[i + 1] = clear[i + 2] = clear[i + 3] = 0;
  const q = new M.Picture(clear, width, height);
  assert.equal(q.reading().found, true);
  q.delete();

  for (const [px, w, h] of [[new Uint8Array(64 * 64 * 4).fill(255), 64, 64], [new Uint8Array(0), 0, 0], [new Uint8Array(10), 5, 5]]) {
    const b = new M.Picture(px, w, h);
    assert.equal(b.reading().found, false);
    assert.match(b.summary(), /^Поле не прочитано: .+\.$/);
    b.delete();
  }
});

test('share links: the task text round-trips through base64url, anything else is refused', () => {
  for (const text of ['{"a": "ПОКА сверху свободно"}', '', 'x'.repeat(70000), '\u{1F600}'])
    if (text) assert.equal(decodeShare(encodeShare(text)), text);
  const s = encodeShare('ёё?>>');
  assert.doesNotMatch(s, /[+/=]/);
  for (const bad of ['', '%', 'a', 'ab$c', '____', '%E0%A4%A'])
    assert.equal(decodeShare(bad), null, bad);
  assert.equal(decodeShare(btoa('ok')), 'ok', 'with padding');
});
