// "Поле с картинки": a picture pasted, dropped, chosen or taken with the camera is decoded by
// the browser (createImageBitmap) and read by the engine's picture reader on its pixels. The
// straightened field is shown over the picture with its grid, walls (blue), doubts (orange
// frames) and target (a red ring, orange when doubtful); a click on a side toggles its wall.
const NS = 'http://www.w3.org/2000/svg';
const MaxPixels = 25_000_000; // as the reader's limit

function el(name, attrs, parent) {
  const e = document.createElementNS(NS, name);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  parent.append(e);
  return e;
}

export class PictureDialog {
  constructor(M, dialog, apply) {
    this.M = M;
    this.dialog = dialog;
    this.apply = apply;
    this.preview = dialog.querySelector('#picturePreview');
    this.summary = dialog.querySelector('#pictureSummary');
    this.ok = dialog.querySelector('#pictureOk');
    this.file = dialog.querySelector('#pictureFile');
    this.file.addEventListener('change', () => {
      const f = this.file.files[0];
      this.file.value = '';
      if (f) this.read(f);
    });
    const drop = dialog.querySelector('#pictureDrop');
    drop.addEventListener('dragover', (e) => e.preventDefault());
    drop.addEventListener('drop', (e) => {
      e.preventDefault();
      const f = e.dataTransfer?.files?.[0];
      if (f) this.read(f);
    });
    dialog.addEventListener('paste', (e) => {
      const item = [...(e.clipboardData?.items ?? [])].find((i) => i.type.startsWith('image/'));
      if (!item) return;
      e.preventDefault();
      this.read(item.getAsFile());
    });
    this.ok.addEventListener('click', () => this.accept());
    dialog.querySelector('#pictureCancel').addEventListener('click', () => this.close());
    dialog.addEventListener('close', () => this.release());
  }

  isOpen() {
    return this.dialog.open;
  }

  open(file = null) {
    this.release();
    this.preview.replaceChildren();
    this.summary.textContent = '';
    this.ok.disabled = true;
    if (!this.dialog.open) this.dialog.showModal();
    if (file) this.read(file);
  }

  close() {
    this.dialog.close();
  }

  release() {
    this.picture?.delete();
    this.picture = null;
  }

  async read(blob) {
    this.release();
    this.preview.replaceChildren();
    this.ok.disabled = true;
    let bitmap;
    try {
      bitmap = await createImageBitmap(blob);
    } catch {
      this.summary.textContent = 'Поле не прочитано: картинку не удаётся прочитать.';
      return;
    }
    const { width, height } = bitmap;
    let pixels = new Uint8Array(0);
    const canvas = document.createElement('canvas');
    if (width * height <= MaxPixels) {
      canvas.width = width;
      canvas.height = height;
      const g = canvas.getContext('2d', { willReadFrequently: true });
      g.drawImage(bitmap, 0, 0);
      pixels = g.getImageData(0, 0, width, height).data;
    }
    bitmap.close();
    this.picture = new this.M.Picture(pixels, width, height);
    this.reading = this.picture.reading();
    if (this.reading.found) this.showPreview(canvas);
    this.showSummary();
    this.ok.disabled = !this.reading.found;
  }

  showSummary() {
    this.summary.textContent = this.picture.summary();
  }

  showPreview(canvas) {
    const r = this.reading;
    canvas.className = 'picture';
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', 'Картинка с полем');
    const svg = document.createElementNS(NS, 'svg');
    svg.setAttribute('viewBox', `0 0 ${canvas.width} ${canvas.height}`);
    svg.setAttribute('class', 'overlay');
    svg.setAttribute('aria-hidden', 'true');
    this.preview.replaceChildren(canvas, svg);
    this.overlay = svg;
    this.drawOverlay();
    svg.addEventListener('click', (e) => {
      const side = this.sideAt(e);
      if (side < 0) return;
      this.picture.toggleSide(side);
      this.reading = this.picture.reading();
      this.drawOverlay();
      this.showSummary();
    });
  }

  sideLine(s) {
    const cols = this.reading.columnLines, rows = this.reading.rowLines;
    return s.vertical
      ? [cols[s.col], rows[s.row], cols[s.col], rows[s.row + 1]]
      : [cols[s.col], rows[s.row], cols[s.col + 1], rows[s.row]];
  }

  cellSize() {
    const cols = this.reading.columnLines;
    return (cols[cols.length - 1] - cols[0]) / this.reading.w;
  }

  drawOverlay() {
    const r = this.reading, svg = this.overlay;
    svg.replaceChildren();
    const cell = this.cellSize();
    const cols = r.columnLines, rows = r.rowLines;
    for (const x of cols) el('line', { x1: x, y1: rows[0], x2: x, y2: rows[rows.length - 1], stroke: '#00a000', 'stroke-width': Math.max(1, cell / 40), 'stroke-dasharray': `${cell / 10} ${cell / 10}` }, svg);
    for (const y of rows) el('line', { x1: cols[0], y1: y, x2: cols[cols.length - 1], y2: y, stroke: '#00a000', 'stroke-width': Math.max(1, cell / 40), 'stroke-dasharray': `${cell / 10} ${cell / 10}` }, svg);
    for (const s of r.sides) {
      const [x1, y1, x2, y2] = this.sideLine(s);
      if (s.isWall) el('line', { x1, y1, x2, y2, stroke: 'rgba(0,90,255,0.67)', 'stroke-width': Math.max(3, cell / 10) }, svg);
      if (s.doubtful) el('rect', { x: (x1 + x2) / 2 - cell / 4, y: (y1 + y2) / 2 - cell / 4, width: cell / 2, height: cell / 2, fill: 'none', stroke: '#ff8c00', 'stroke-width': Math.max(2, cell / 30) }, svg);
    }
    if (r.target) {
      const c = r.target.charCodeAt(0) - 97, fromTop = r.h - Number(r.target.slice(1));
      const doubtful = r.doubts.some((d) => d.what === 'target' && d.where === r.target);
      el('circle', { cx: (cols[c] + cols[c + 1]) / 2, cy: (rows[fromTop] + rows[fromTop + 1]) / 2, r: cell / 3, fill: 'none', stroke: doubtful ? '#ff8c00' : '#dc0000', 'stroke-width': Math.max(2, cell / 30) }, svg);
    }
  }

  // The side whose middle is nearest the click, within a third of a cell.
  sideAt(e) {
    const pt = this.overlay.createSVGPoint();
    pt.x = e.clientX;
    pt.y = e.clientY;
    const p = pt.matrixTransform(this.overlay.getScreenCTM().inverse());
    let best = -1, bestD = this.cellSize() / 3;
    this.reading.sides.forEach((s, i) => {
      const [x1, y1, x2, y2] = this.sideLine(s);
      const d = Math.hypot(p.x - (x1 + x2) / 2, p.y - (y1 + y2) / 2);
      if (d < bestD) {
        bestD = d;
        best = i;
      }
    });
    return best;
  }

  accept() {
    const r = this.reading;
    if (!this.picture || !r?.found) return;
    const walls = this.picture.walls();
    this.close();
    this.apply((task) => {
      task.setSize(r.w, r.h);
      task.setWalls(walls);
      if (r.target) task.setTarget(r.target);
    });
  }
}
