// The program editor of the page "ЕГЭ-2013": CodeMirror with the robot language's colours (the
// words come from the engine, as the window's editor takes them), a lit line for the step run
// and an error line for a syntax error. Loaded as its own file: the page works without it
// only as far as it must to show the error.
import { EditorState, StateEffect, StateField } from '@codemirror/state';
import { Decoration, EditorView, keymap, lineNumbers, drawSelection } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { HighlightStyle, StreamLanguage, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';

function robotLanguage(keyWords, sideWords, moveWords) {
  const group = (words) => new Set(words.map((w) => w.toUpperCase()));
  const keys = group(keyWords), sides = group(sideWords), moves = group(moveWords);
  return StreamLanguage.define({
    name: 'robot',
    token(stream) {
      if (stream.eatSpace()) return null;
      if (stream.match(/^\d+/)) return 'number';
      if (stream.match(/^[\p{L}_]+/u)) {
        const w = stream.current().toUpperCase();
        if (keys.has(w)) return 'keyword';
        if (sides.has(w)) return 'atom';
        if (moves.has(w)) return 'string';
        return null;
      }
      stream.next();
      return null;
    },
    tokenTable: {},
  });
}

// The window's styles: key words black, sides magenta (darkened here so that it reads on white
// at the contrast a page needs), moves blue, all bold; numbers navy bold.
const robotStyle = HighlightStyle.define([
  { tag: tags.keyword, color: '#000000', fontWeight: 'bold' },
  { tag: tags.atom, color: '#a000a0', fontWeight: 'bold' },
  { tag: tags.string, color: '#0000ff', fontWeight: 'bold' },
  { tag: tags.number, color: '#000080', fontWeight: 'bold' },
]);

const setMarks = StateEffect.define();
const marksField = StateField.define({
  create: () => ({ lit: 0, error: 0 }),
  update(value, tr) {
    for (const e of tr.effects) if (e.is(setMarks)) value = { ...value, ...e.value };
    return value;
  },
  provide: (f) => EditorView.decorations.from(f, (m) => (view) => {
    const ranges = [];
    const doc = view.state.doc;
    for (const [line, cls] of [[m.error, 'cm-error-line'], [m.lit, 'cm-lit-line']])
      if (line >= 1 && line <= doc.lines) ranges.push(Decoration.line({ class: cls }).range(doc.line(line).from));
    ranges.sort((a, b) => a.from - b.from);
    return Decoration.set(ranges);
  }),
});

export function create(parent, { lines, keyWords, sideWords, moveWords, label, onChange }) {
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: lines.join('\n'),
      extensions: [
        lineNumbers(),
        history(),
        drawSelection(),
        keymap.of([indentWithTab, ...defaultKeymap, ...historyKeymap]),
        robotLanguage(keyWords, sideWords, moveWords),
        syntaxHighlighting(robotStyle),
        marksField,
        EditorView.contentAttributes.of({ 'aria-label': label, spellcheck: 'false', autocapitalize: 'off' }),
        EditorView.updateListener.of((u) => {
          if (u.docChanged) {
            view.dispatch({ effects: setMarks.of({ error: 0 }) });
            onChange?.();
          }
        }),
      ],
    }),
  });
  return {
    getLines: () => view.state.doc.toString().split('\n'),
    setLines(newLines) {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: newLines.join('\n') } });
    },
    // 1-based lines, 0 for none.
    setLitLine(line) {
      view.dispatch({ effects: setMarks.of({ lit: line }) });
      if (line >= 1 && line <= view.state.doc.lines)
        view.dispatch({ effects: EditorView.scrollIntoView(view.state.doc.line(line).from) });
    },
    setErrorLine(line) {
      const effects = [setMarks.of({ error: line })];
      if (line >= 1 && line <= view.state.doc.lines) {
        effects.push(EditorView.scrollIntoView(view.state.doc.line(line).from));
        view.dispatch({ effects, selection: { anchor: view.state.doc.line(line).from } });
      } else view.dispatch({ effects });
    },
    focus: () => view.focus(),
  };
}

self.RobotEditor = { create };
