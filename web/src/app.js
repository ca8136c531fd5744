// The page: a second view on the same engine as the window. Every rule (walls, sizes, the solve
// run, outcomes, steps, exam texts, task files, pictures) is the engine's, reached through
// robot-engine.js; this file draws and routes input.
import { FieldView } from './field.js';
import { ExamDialog } from './exam.js';
import { PictureDialog } from './picture.js';
import { decodeShare, encodeShare } from './share.js';

const $ = (id) => document.getElementById(id);

const InstrStart =
  'Для того, чтобы добавить или удалить стенку, щелкните по линии. После щелчка по кнопке ' +
  '«Решить» зеленым цветом будут отмечены все клетки, стартовав из которых Робот ';
const Instr2013 =
  'придет в отмеченную клетку. Чтобы изменить конечную точку, щелкните на нужной клетке при ' +
  'нажатой клавише Ctrl.';
const Instr2011 = 'вернется в исходную точку.';
const NoticeText = 'Тренажёр задачи ЕГЭ о роботе';

class Page {
  constructor(M) {
    this.M = M;
    this.task = new M.Task();
    this.results = null; // the last solve run's entries, or null
    this.answer = null; // its count, or null
    this.analysis = null;
    this.step = null; // { walked: [cells], at, outcome, text, line, timer }
    this.buildSizeSelectors();
    this.buildPairs();
    this.buildEditor();
    this.field = new FieldView($('field'), {
      onToggleWall: (wall) => this.edit(() => this.task.toggleWall(wall)),
      onSetTarget: (cell) => this.task.is2013() && this.edit(() => this.task.setTarget(cell)),
      onStartStep: (cell) => this.startStep(cell),
      onCellShown: (cell) => this.showCellSentence(cell),
      onKey: (e) => this.fieldKey(e),
      stepping: () => this.step !== null,
      stepFromArmed: () => $('stepFrom').getAttribute('aria-pressed') === 'true',
    });
    this.exam = new ExamDialog(M, $('examDialog'), (apply) => this.edit(() => apply(this.task)));
    this.picture = new PictureDialog(M, $('pictureDialog'), (apply) => this.edit(() => apply(this.task)));
    this.wire();
    this.loadFromLink(false);
    this.showAll();
  }

  buildSizeSelectors() {
    for (const id of ['width', 'height']) {
      const s = $(id);
      for (let n = 2; n <= 9; ++n) s.add(new Option(String(n), String(n)));
      s.addEventListener('change', () =>
        this.edit(() => this.task.setSize(Number($('width').value), Number($('height').value))));
    }
  }

  buildPairs() {
    const sides = this.M.sideWords(), moves = this.M.moveWords();
    const box = $('pairs');
    this.pairBoxes = [];
    for (let k = 0; k < 4; ++k) {
      const row = document.createElement('div');
      row.className = 'pair';
      const side = document.createElement('select');
      const move = document.createElement('select');
      side.setAttribute('aria-label', `Цикл ${k + 1}: сторона`);
      move.setAttribute('aria-label', `Цикл ${k + 1}: ход`);
      sides.forEach((w, i) => side.add(new Option(w, String(i))));
      moves.forEach((w, i) => move.add(new Option(w, String(i))));
      const word = (t) => Object.assign(document.createElement('span'), { textContent: t });
      row.append(word('пока'), side, word('свободно'), move);
      box.append(row);
      const changed = () =>
        this.edit(() => this.task.setPair(k, Number(side.value), Number(move.value)));
      side.addEventListener('change', changed);
      move.addEventListener('change', changed);
      this.pairBoxes.push({ row, side, move });
    }
  }

  buildEditor() {
    const lines = this.task.program2013();
    const onChange = () => {
      this.task.setProgram2013(this.editor.getLines());
      this.clearRun();
    };
    if (self.RobotEditor) {
      this.editor = self.RobotEditor.create($('editor'), {
        lines,
        keyWords: this.M.editorWords(0),
        sideWords: this.M.editorWords(1),
        moveWords: this.M.editorWords(2),
        label: 'Программа',
        onChange,
      });
      return;
    }
    // Without the editor's file: a plain text box, so that the page still solves.
    const area = document.createElement('textarea');
    area.setAttribute('aria-label', 'Программа');
    area.value = lines.join('\n');
    area.spellcheck = false;
    $('editor').append(area);
    area.addEventListener('input', onChange);
    this.editor = {
      getLines: () => area.value.split('\n'),
      setLines: (l) => { area.value = l.join('\n'); },
      setLitLine() {},
      setErrorLine() {},
      focus: () => area.focus(),
    };
  }

  wire() {
    $('solve').addEventListener('click', () => this.solve());
    $('analysis').addEventListener('change', () => this.analysisToggled());
    $('tab2013').addEventListener('click', () => this.setForm(true));
    $('tab2011').addEventListener('click', () => this.setForm(false));
    for (const id of ['tab2013', 'tab2011'])
      $(id).addEventListener('keydown', (e) => {
        if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
          const to = id === 'tab2013' ? 'tab2011' : 'tab2013';
          this.setForm(to === 'tab2013');
          $(to).focus();
          e.preventDefault();
        }
      });
    $('exam').addEventListener('click', () => this.exam.open('', this.formName(), this.task.w(), this.task.h()));
    $('picture').addEventListener('click', () => this.picture.open());
    $('open').addEventListener('click', () => $('openFile').click());
    $('openFile').addEventListener('change', async () => {
      const f = $('openFile').files[0];
      $('openFile').value = '';
      if (f) this.loadTaskText(await f.text(), f.name);
    });
    $('save').addEventListener('click', () => this.save());
    $('share').addEventListener('click', () => this.copyLink());
    $('stepFrom').addEventListener('click', () => {
      const b = $('stepFrom');
      if (this.step) this.stopStep();
      b.setAttribute('aria-pressed', b.getAttribute('aria-pressed') === 'true' ? 'false' : 'true');
      this.setNotice(b.getAttribute('aria-pressed') === 'true' ? 'Выберите клетку, с которой начать.' : null);
    });
    $('step').addEventListener('click', () => this.stepOnce());
    $('play').addEventListener('click', () => this.togglePlay());
    $('stop').addEventListener('click', () => this.stopStep());
    $('speed').addEventListener('input', () => {
      $('speed').title = `Скорость: ${$('speed').value} шагов в секунду`;
      if (this.step?.timer) this.play(true);
    });
    $('speed').title = `Скорость: ${$('speed').value} шагов в секунду`;
    document.addEventListener('keydown', (e) => this.globalKey(e));
    window.addEventListener('hashchange', () => this.loadFromLink(true));
    // A picture pasted anywhere on the page opens "Поле с картинки" with it.
    document.addEventListener('paste', (e) => {
      if (this.exam.isOpen() || this.picture.isOpen()) return;
      const item = [...(e.clipboardData?.items ?? [])].find((i) => i.type.startsWith('image/'));
      if (!item) return;
      e.preventDefault();
      this.picture.open(item.getAsFile());
    });
    // A task file or a picture dropped on the page.
    document.addEventListener('dragover', (e) => e.preventDefault());
    document.addEventListener('drop', (e) => {
      if (e.defaultPrevented) return;
      e.preventDefault();
      const f = e.dataTransfer?.files?.[0];
      if (!f) return;
      if (f.type.startsWith('image/')) this.picture.open(f);
      else f.text().then((t) => this.loadTaskText(t, f.name));
    });
  }

  globalKey(e) {
    if (this.exam.isOpen() || this.picture.isOpen()) return;
    if (e.key === 'F9') {
      e.preventDefault();
      this.solve();
    } else if (e.ctrlKey && !e.shiftKey && !e.altKey && (e.code === 'KeyR')) {
      e.preventDefault();
      $('analysis').checked = !$('analysis').checked;
      this.analysisToggled();
    } else if (e.ctrlKey && e.shiftKey && e.code === 'KeyV') {
      e.preventDefault();
      this.examFromClipboard();
    } else if (e.key === 'F8') {
      e.preventDefault();
      if (this.step) this.stepOnce();
      else this.startStep(this.field.focusedCell());
    } else if (e.key === 'Escape' && this.step) {
      this.stopStep();
    }
  }

  fieldKey(e) {
    if (e.key === ' ' && this.step) {
      e.preventDefault();
      this.togglePlay();
      return true;
    }
    return false;
  }

  async examFromClipboard() {
    let text = '';
    try {
      text = await navigator.clipboard.readText();
    } catch {
      text = '';
    }
    this.exam.open(text, this.formName(), this.task.w(), this.task.h());
  }

  formName() {
    return this.task.is2013() ? '2013' : '2011';
  }

  setForm(is2013) {
    if (this.task.is2013() === is2013) return;
    this.edit(() => this.task.setIs2013(is2013));
  }

  // A change of the task: whatever the last run showed no longer holds.
  edit(change) {
    this.stopStep();
    change();
    this.clearRun();
    this.showAll();
  }

  clearRun() {
    this.results = null;
    this.answer = null;
    this.analysis = null;
    this.editor.setErrorLine(0);
    $('answer').textContent = '';
    $('sentence').textContent = '';
    this.drawField();
  }

  setNotice(text) {
    $('notice').textContent = text ?? NoticeText;
  }

  showAll() {
    const t = this.task;
    $('width').value = String(t.w());
    $('height').value = String(t.h());
    const is2013 = t.is2013();
    $('tab2013').setAttribute('aria-selected', String(is2013));
    $('tab2011').setAttribute('aria-selected', String(!is2013));
    $('tab2013').tabIndex = is2013 ? 0 : -1;
    $('tab2011').tabIndex = is2013 ? -1 : 0;
    $('page2013').hidden = !is2013;
    $('page2011').hidden = is2013;
    $('instr').textContent = InstrStart + (is2013 ? Instr2013 : Instr2011);
    const lines = t.program2013();
    if (this.editor.getLines().join('\n') !== lines.join('\n')) this.editor.setLines(lines);
    const pairs = t.pairs2011();
    this.pairBoxes.forEach((b, k) => {
      b.side.value = String(pairs[2 * k]);
      b.move.value = String(pairs[2 * k + 1]);
    });
    this.drawField();
  }

  drawField() {
    this.field.draw({
      w: this.task.w(),
      h: this.task.h(),
      walls: this.task.walls(),
      target: this.task.target(),
      is2013: this.task.is2013(),
      results: this.results,
      analysis: this.analysis,
      step: this.step,
      label: (cell) => this.M.cellLabel(cell, this.task.h()),
    });
    $('key').hidden = !$('analysis').checked;
  }

  solve() {
    this.stopStep();
    this.task.setProgram2013(this.editor.getLines());
    const r = this.task.solve();
    this.results = r.results;
    this.analysis = null;
    this.editor.setErrorLine(0);
    if (r.ok) {
      this.answer = r.count;
      $('answer').textContent = `Подходит клеток: ${r.count}`;
    } else {
      this.answer = null;
      $('answer').textContent = r.error;
      if (r.syntax && this.task.is2013()) this.editor.setErrorLine(r.errorLine);
    }
    if ($('analysis').checked && (r.ok || !r.syntax)) this.analyse();
    this.drawField();
  }

  analyse() {
    const a = this.task.analyse();
    this.analysis = a.ok ? a : null;
    this.drawField();
  }

  analysisToggled() {
    if ($('analysis').checked) {
      if (this.results !== null) this.analyse();
    } else {
      this.analysis = null;
      $('sentence').textContent = '';
    }
    this.drawField();
  }

  showCellSentence(cell) {
    if (!this.analysis || this.step) return;
    const o = this.analysis.cells.find((c) => c.cell === cell);
    this.field.setShownOutcome(o ?? null);
    $('sentence').textContent = o ? `${this.M.cellLabel(cell, this.task.h())}: ${o.sentence}` : '';
  }

  // The step run.
  startStep(cell) {
    $('stepFrom').setAttribute('aria-pressed', 'false');
    this.setNotice(null);
    this.stopStep();
    if (!cell) return;
    this.task.setProgram2013(this.editor.getLines());
    const error = this.task.startStep(cell);
    if (error) {
      $('stepText').textContent = error;
      return;
    }
    this.step = { start: cell, walked: [cell], at: cell, outcome: null, line: 0, timer: 0 };
    $('stepText').textContent = `Начало: ${this.task.stepStartText()}`;
    for (const id of ['step', 'play', 'stop']) $(id).disabled = false;
    this.drawField();
  }

  stepOnce() {
    const s = this.step;
    if (!s || s.outcome) return;
    const r = this.task.nextStep();
    if (r.taken) {
      s.at = r.cell;
      if (r.move && !r.broke) s.walked.push(r.cell);
      s.line = r.line;
      $('stepText').textContent = r.text;
    }
    if (r.finished) {
      s.outcome = r.outcome;
      s.line = 0;
      $('stepText').textContent = `${this.M.cellLabel(s.start, this.task.h())}: ${r.outcome.sentence}`;
      this.play(false);
      $('step').disabled = true;
      $('play').disabled = true;
    }
    this.showLitLine();
    this.drawField();
  }

  showLitLine() {
    const line = this.step && !this.step.outcome ? this.step.line : 0;
    if (this.task.is2013()) this.editor.setLitLine(line);
    this.pairBoxes.forEach((b, k) => b.row.classList.toggle('lit', !this.task.is2013() && line === k + 1));
  }

  togglePlay() {
    if (this.step) this.play(!this.step.timer);
  }

  play(on) {
    const s = this.step;
    if (!s) return;
    clearInterval(s.timer);
    s.timer = 0;
    if (on && !s.outcome) s.timer = setInterval(() => this.stepOnce(), 1000 / Number($('speed').value));
  }

  stopStep() {
    if (!this.step) return;
    this.play(false);
    this.step = null;
    this.task.stopStep();
    $('stepText').textContent = '';
    for (const id of ['step', 'play', 'stop']) $(id).disabled = true;
    this.showLitLine();
    this.drawField();
  }

  // Task files and links.
  loadTaskText(text, name) {
    const error = this.task.load(text);
    if (error) {
      this.setNotice(name ? `${name}: ${error}` : error);
      return false;
    }
    this.setNotice(null);
    this.edit(() => {});
    this.loadCount = (this.loadCount ?? 0) + 1; // for whoever waits for a task to arrive
    return true;
  }

  loadFromLink(announce) {
    const hash = location.hash;
    if (!hash.startsWith('#task=')) return;
    const text = decodeShare(hash.slice(6));
    if (text === null) {
      this.setNotice('Ссылка на задание повреждена: в ней нет текста задания.');
      return;
    }
    if (!this.loadTaskText(text, null)) {
      this.setNotice(`Ссылка на задание повреждена: ${$('notice').textContent}`);
    } else if (announce) this.setNotice(null);
  }

  shareLink() {
    const base = location.href.replace(/#.*$/, '');
    return `${base}#task=${encodeShare(this.task.toJson())}`;
  }

  async copyLink() {
    this.task.setProgram2013(this.editor.getLines());
    const link = this.shareLink();
    history.replaceState(null, '', link);
    try {
      await navigator.clipboard.writeText(link);
      this.setNotice('Ссылка на задание скопирована.');
    } catch {
      this.setNotice('Ссылка на задание — в адресной строке.');
    }
  }

  save() {
    this.task.setProgram2013(this.editor.getLines());
    const blob = new Blob([this.task.toJson()], { type: 'application/json' });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = 'задание.robot.json';
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }
}

// The engine is compiled while the editor's file is still being read: this file comes first.
async function start() {
  try {
    const engine = self.createRobotEngine();
    if (document.readyState === 'loading')
      await new Promise((r) => document.addEventListener('DOMContentLoaded', r, { once: true }));
    const M = await engine;
    self.robotPage = new Page(M);
    document.body.dataset.readyAt = String(performance.now());
    document.body.dataset.ready = 'true';
  } catch (e) {
    $('notice').textContent = `Ошибка: не удаётся запустить решатель (${e?.message ?? e}).`;
  }
  if ('serviceWorker' in navigator && location.protocol.startsWith('http'))
    navigator.serviceWorker.register('sw.js').catch(() => {});
}

start();
