// "Из условия…": the pasted exam text on the left with its line marks (the program's lines
// with a green bar, skipped lines grey, the error line red), the translation on the right, the
// notes below, as the window's dialog. The translation and every note are the engine's.
const TypingPause = 300; // ms after a keystroke; a paste is translated at once

export class ExamDialog {
  constructor(M, dialog, apply) {
    this.M = M;
    this.dialog = dialog;
    this.apply = apply;
    this.source = dialog.querySelector('#examSource');
    this.marks = dialog.querySelector('#examMarks');
    this.output = dialog.querySelector('#examTranslation');
    this.notes = dialog.querySelector('#examNotes');
    this.ok = dialog.querySelector('#examOk');
    this.timer = 0;
    this.source.addEventListener('input', (e) => {
      clearTimeout(this.timer);
      if (e.inputType === 'insertFromPaste' || e.inputType === 'insertFromDrop') this.retranslate();
      else this.timer = setTimeout(() => this.retranslate(), TypingPause);
    });
    this.source.addEventListener('scroll', () => { this.marks.scrollTop = this.source.scrollTop; });
    this.ok.addEventListener('click', () => this.accept());
    dialog.querySelector('#examCancel').addEventListener('click', () => dialog.close());
    dialog.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && e.ctrlKey) {
        e.preventDefault();
        this.accept();
      }
    });
  }

  isOpen() {
    return this.dialog.open;
  }

  open(text, pageForm, w, h) {
    this.pageForm = pageForm;
    this.w = w;
    this.h = h;
    this.source.value = text;
    this.retranslate();
    this.dialog.showModal();
    this.source.focus();
  }

  retranslate() {
    clearTimeout(this.timer);
    this.timer = 0;
    const d = this.M.examDialog(this.source.value, this.pageForm, this.w, this.h);
    this.view = d;
    const t = d.translation;
    this.output.value = t.lines.join('\n');
    this.notes.textContent = d.notes.join('\n');
    this.ok.disabled = !d.acceptable;
    this.showMarks(t, this.source.value.trim() === '' || t.ok ? 0 : t.errorLine);
  }

  showMarks(t, errorLine) {
    const count = this.source.value.split('\n').length;
    this.marks.replaceChildren();
    for (let i = 0; i < count; ++i) {
      const span = document.createElement('span');
      const role = t.lineRoles[i] ?? 0;
      span.className = i + 1 === errorLine ? 'error' : role === 1 ? 'program' : role === 2 ? 'skipped' : '';
      span.textContent = i + 1 === errorLine ? '!' : role === 1 ? '▌' : role === 2 ? '·' : ' ';
      this.marks.append(span, '\n');
    }
    this.marks.scrollTop = this.source.scrollTop;
  }

  accept() {
    if (this.timer) this.retranslate();
    const d = this.view;
    if (!d || !d.acceptable) return;
    const t = d.translation;
    this.dialog.close();
    this.apply((task) => {
      const to2013 = t.form === '2013';
      task.setIs2013(to2013);
      if (to2013) {
        task.setProgram2013(t.lines);
        if (t.target) task.setTarget(t.target);
      } else {
        for (let k = 0; k < 4; ++k) task.setPair(k, d.pairs[2 * k], d.pairs[2 * k + 1]);
      }
    });
  }
}
