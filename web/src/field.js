// The field in SVG, in the window's picture units: 40-unit cells, the grid at (5, 5), 30 units
// of labels below and on the right. Cells are addressed as the engine does ("a1" bottom left)
// and named as the picture labels them. A click or tap on a cell side toggles its wall,
// Ctrl+click or a long press on a cell moves the target, Shift+click starts the step run.
const NS = 'http://www.w3.org/2000/svg';
const Cell = 40, Margin = 5, Strip = 30;
const SideReach = 14; // units either side of a grid line that count as its side: 24 px on a phone
const LongPressMs = 550;

// Fills of the outcomes (TOutcomeKind order): qualifies, stops, breaks, loops, step limit, error.
export const OutcomeFills = ['#00ff00', '#ffffaa', '#ffc8c8', '#ffb450', '#ffb450', '#c0c0c0'];
export const KeyItems = [
  ['#ffc8c8', 'стена'],
  ['#ffffaa', 'остановка'],
  ['#ffb450', 'цикл'],
  ['#c0c0c0', 'ошибка'],
];

function el(name, attrs = {}, parent = null) {
  const e = document.createElementNS(NS, name);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  if (parent) parent.append(e);
  return e;
}

const colOf = (cell) => cell.charCodeAt(0) - 97; // 0 = a
const rowOf = (cell) => Number(cell.slice(1));
const cellName = (col, row) => String.fromCharCode(97 + col) + row;

export class FieldView {
  constructor(host, handlers) {
    this.host = host;
    this.on = handlers;
    this.focused = 'a1';
    this.shown = null; // the outcome whose path is drawn
    this.svg = el('svg', { role: 'group', 'aria-label': 'Поле' });
    host.append(this.svg);
    this.renderKey();
  }

  renderKey() {
    const key = document.getElementById('key');
    key.replaceChildren();
    for (const [fill, word] of KeyItems) {
      const item = document.createElement('span');
      const sw = document.createElement('span');
      sw.className = 'swatch';
      sw.style.background = fill;
      item.append(sw, document.createTextNode(word));
      key.append(item);
    }
  }

  focusedCell() {
    return this.focused;
  }

  setShownOutcome(o) {
    if (this.shown === o) return;
    this.shown = o;
    if (this.state) this.draw(this.state);
  }

  centre(cell) {
    const h = this.state.h;
    return [Cell * colOf(cell) + 25, Cell * (h - rowOf(cell)) + 25];
  }

  draw(state) {
    if (this.state && (state.w !== this.state.w || state.h !== this.state.h || !state.analysis))
      this.shown = null;
    this.state = state;
    const { w, h } = state;
    const svg = this.svg;
    const width = Cell * w + Margin + Strip, height = Cell * h + Margin + Strip;
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.style.maxWidth = `${width * 1.25}px`;
    svg.style.aspectRatio = `${width} / ${height}`;
    const hadFocus = svg.contains(document.activeElement);
    svg.replaceChildren();
    el('rect', { x: 0, y: 0, width, height, fill: '#fff' }, svg);
    if (!this.inside(this.focused)) this.focused = 'a1';

    // Fills of the analysis, then the marked cells (on the 2011 page each with its path).
    if (state.analysis)
      for (const o of state.analysis.cells) this.fill(o.cell, OutcomeFills[o.kind]);
    if (state.results)
      for (const entry of state.results) this.fill(entry.slice(0, 2), '#00ff00');
    if (state.results && !state.is2013)
      for (const entry of state.results) this.path(entry.match(/../g), '#0000ff');
    if (this.shown && !state.step) this.outcomePath(this.shown);

    // The dotted grid, letters below and numbers on the right.
    const grid = el('g', { stroke: '#000', 'stroke-width': 1, 'stroke-dasharray': '1 2', 'aria-hidden': 'true' }, svg);
    for (let k = 0; k <= w; ++k)
      el('line', { x1: Cell * k + Margin + 0.5, y1: Margin, x2: Cell * k + Margin + 0.5, y2: Cell * h + Margin }, grid);
    for (let k = 0; k <= h; ++k)
      el('line', { x1: Margin, y1: Cell * k + Margin + 0.5, x2: Cell * w + Margin, y2: Cell * k + Margin + 0.5 }, grid);
    const labels = el('g', { class: 'labels', 'aria-hidden': 'true' }, svg);
    for (let k = 0; k < w; ++k)
      el('text', { x: Cell * k + 25, y: Cell * h + 26, 'text-anchor': 'middle' }, labels).textContent =
        String.fromCharCode(65 + k);
    for (let k = 0; k < h; ++k)
      el('text', { x: Cell * w + 20, y: Cell * k + 31, 'text-anchor': 'middle' }, labels).textContent = String(k + 1);

    // The thick border and the walls.
    el('rect', { x: Margin, y: Margin, width: Cell * w, height: Cell * h, fill: 'none', stroke: '#000', 'stroke-width': 3, 'aria-hidden': 'true' }, svg);
    const walls = el('g', { stroke: '#000', 'stroke-width': 3, 'stroke-linecap': 'square', 'aria-hidden': 'true' }, svg);
    for (const wall of state.walls) {
      const [a, b] = [wall.slice(0, 2), wall.slice(2)];
      if (colOf(a) === colOf(b)) {
        const x = Cell * colOf(a) + Margin, y = Cell * (h - Math.min(rowOf(a), rowOf(b))) + Margin;
        el('line', { x1: x, y1: y, x2: x + Cell, y2: y }, walls);
      } else {
        const x = Cell * Math.max(colOf(a), colOf(b)) + Margin, y = Cell * (h - rowOf(a)) + Margin;
        el('line', { x1: x, y1: y, x2: x, y2: y + Cell }, walls);
      }
    }
    if (state.is2013) {
      const [cx, cy] = this.centre(state.target);
      el('circle', { cx, cy, r: 8, fill: '#ff0000', stroke: '#fff', 'stroke-width': 1, 'aria-hidden': 'true' }, svg);
    }

    // The step run: the cells walked, the robot where it stands, a loop's round at the end.
    if (state.step) {
      if (state.step.outcome && state.step.outcome.kind === 3) this.outcomePath(state.step.outcome);
      else this.path(state.step.walked.concat(state.step.at), '#0000ff', false);
      const [rx, ry] = this.centre(state.step.at);
      el('circle', { cx: rx, cy: ry, r: 11, fill: '#ffa500', stroke: '#000', 'stroke-width': 2, class: 'robot', 'aria-hidden': 'true' }, svg);
    }

    this.addCells(hadFocus);
  }

  inside(cell) {
    return colOf(cell) >= 0 && colOf(cell) < this.state.w && rowOf(cell) >= 1 && rowOf(cell) <= this.state.h;
  }

  fill(cell, colour) {
    const [cx, cy] = this.centre(cell);
    el('rect', { x: cx - 20, y: cy - 20, width: Cell, height: Cell, fill: colour, 'aria-hidden': 'true' }, this.svg);
  }

  path(cells, colour, dot = true) {
    if (!cells.length) return;
    const pts = cells.map((c) => this.centre(c).join(',')).join(' ');
    el('polyline', { points: pts, fill: 'none', stroke: colour, 'stroke-width': 1.5, 'aria-hidden': 'true' }, this.svg);
    if (dot) {
      const [x, y] = this.centre(cells[cells.length - 1]);
      el('circle', { cx: x, cy: y, r: 4, fill: colour, 'aria-hidden': 'true' }, this.svg);
    }
  }

  outcomePath(o) {
    if (o.cycle.length) {
      const pts = o.cycle.map((c) => this.centre(c).join(',')).join(' ');
      el('polyline', { points: pts, fill: 'none', stroke: '#ff00ff', 'stroke-width': 2, 'aria-hidden': 'true' }, this.svg);
    }
    this.path(o.path, '#0000ff');
    if (o.cycle.length) {
      const [x, y] = this.centre(o.cycle[0]);
      el('circle', { cx: x, cy: y, r: 9.5, fill: 'none', stroke: '#ff00ff', 'stroke-width': 2, 'aria-hidden': 'true' }, this.svg);
    }
  }

  // The cells as the keyboard and assistive technology reach them, and the sides as the
  // pointer does: a band of SideReach units either side of every interior grid line.
  addCells(focus) {
    const { w, h, is2013, target, results, analysis } = this.state;
    const marked = new Set((results ?? []).map((e) => e.slice(0, 2)));
    const cells = el('g', { class: 'cells' }, this.svg);
    for (let c = 0; c < w; ++c)
      for (let r = 1; r <= h; ++r) {
        const cell = cellName(c, r);
        const [cx, cy] = this.centre(cell);
        let name = this.state.label(cell);
        if (is2013 && cell === target) name += ', цель';
        if (marked.has(cell)) name += ', подходит';
        const o = analysis?.cells.find((x) => x.cell === cell);
        const rect = el('rect', {
          x: cx - 20, y: cy - 20, width: Cell, height: Cell, fill: 'transparent',
          role: 'button', 'aria-label': name, tabindex: cell === this.focused ? 0 : -1,
          'data-cell': cell, class: 'cell',
        }, cells);
        if (o) rect.setAttribute('aria-description', o.sentence);
        this.wireCell(rect, cell);
      }
    const sides = el('g', { class: 'sides', 'aria-hidden': 'true' }, this.svg);
    for (let k = 1; k < w; ++k)
      for (let j = 0; j < h; ++j) {
        const row = h - j;
        this.addSide(sides, cellName(k - 1, row) + cellName(k, row), Cell * k + Margin - SideReach, Cell * j + Margin + 2, 2 * SideReach, Cell - 4);
      }
    for (let k = 1; k < h; ++k)
      for (let c = 0; c < w; ++c)
        this.addSide(sides, cellName(c, h - k + 1) + cellName(c, h - k), Cell * c + Margin + 2, Cell * k + Margin - SideReach, Cell - 4, 2 * SideReach);
    if (focus) this.svg.querySelector(`[data-cell="${this.focused}"]`)?.focus();
  }

  addSide(parent, wall, x, y, width, height) {
    const r = el('rect', { x, y, width, height, fill: 'transparent', class: 'side', 'data-wall': wall }, parent);
    const press = this.longPress(r, (e) => this.cellAt(e));
    r.addEventListener('click', (e) => {
      if (press.long) return;
      if (e.ctrlKey || e.metaKey || e.shiftKey || this.on.stepFromArmed()) {
        // With a modifier the click is about the cell beneath, as in the window.
        const cell = this.cellAt(e);
        if (cell) this.cellClick(e, cell);
        return;
      }
      this.on.onToggleWall(wall);
    });
  }

  cellAt(e) {
    const pt = this.svg.createSVGPoint();
    pt.x = e.clientX;
    pt.y = e.clientY;
    const p = pt.matrixTransform(this.svg.getScreenCTM().inverse());
    const c = Math.floor((p.x - Margin) / Cell), j = Math.floor((p.y - Margin) / Cell);
    if (c < 0 || c >= this.state.w || j < 0 || j >= this.state.h) return null;
    return cellName(c, this.state.h - j);
  }

  cellClick(e, cell) {
    if (this.on.stepFromArmed() || e.shiftKey) this.on.onStartStep(cell);
    else if (e.ctrlKey || e.metaKey) this.on.onSetTarget(cell);
    else this.on.onCellShown(cell);
  }

  // A long press of a finger or pen moves the target to the cell pressed; the click that
  // follows it is not a click.
  longPress(target, cellOf) {
    const state = { long: false, timer: 0 };
    target.addEventListener('pointerdown', (e) => {
      state.long = false;
      if (e.pointerType === 'mouse') return;
      const cell = cellOf(e);
      state.timer = setTimeout(() => {
        state.long = true;
        if (cell) this.on.onSetTarget(cell);
      }, LongPressMs);
    });
    const cancel = () => clearTimeout(state.timer);
    for (const ev of ['pointerup', 'pointerleave', 'pointercancel']) target.addEventListener(ev, cancel);
    target.addEventListener('contextmenu', (e) => e.preventDefault());
    return state;
  }

  wireCell(rect, cell) {
    const press = this.longPress(rect, () => cell);
    rect.addEventListener('click', (e) => {
      if (press.long) return;
      this.focused = cell;
      this.cellClick(e, cell);
    });
    rect.addEventListener('mouseenter', () => this.on.onCellShown(cell));
    rect.addEventListener('focus', () => {
      this.focused = cell;
      for (const r of this.svg.querySelectorAll('.cell')) r.setAttribute('tabindex', r === rect ? 0 : -1);
      this.on.onCellShown(cell);
    });
    rect.addEventListener('keydown', (e) => this.cellKey(e, cell));
  }

  cellKey(e, cell) {
    if (this.on.onKey(e)) return;
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
    const d = steps[e.key];
    if (d) {
      e.preventDefault();
      const next = cellName(colOf(cell) + d[0], rowOf(cell) + d[1]);
      if (e.shiftKey) {
        // The side's name as the picture gives it: the left cell first, or the upper one.
        const first = d[0] < 0 || d[1] > 0;
        if (this.inside(next)) this.on.onToggleWall(first ? next + cell : cell + next);
        return;
      }
      if (this.inside(next)) {
        this.focused = next;
        this.svg.querySelector(`[data-cell="${next}"]`)?.focus();
      }
    } else if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      this.on.onSetTarget(cell);
    } else if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      if (this.on.stepFromArmed()) this.on.onStartStep(cell);
      else this.on.onCellShown(cell);
    }
  }
}
