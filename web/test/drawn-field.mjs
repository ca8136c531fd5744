// A field drawn as the exam's pictures draw one, as RGBA pixels: a thick border, thin grid
// lines, thick walls and a grey target cell. Shared by the bindings' tests and the page's.
export function drawField({ w, h, walls, target, cell = 40, margin = 20 }) {
  const width = w * cell + 2 * margin, height = h * cell + 2 * margin;
  const px = new Uint8ClampedArray(width * height * 4).fill(255);
  const dot = (x, y, v) => {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const i = 4 * (y * width + x);
    px[i] = px[i + 1] = px[i + 2] = v;
  };
  const box = (x0, y0, x1, y1, v) => {
    for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) dot(x, y, v);
  };
  const X = (c) => margin + c * cell, Y = (rFromTop) => margin + rFromTop * cell;
  if (target) {
    const c = target.charCodeAt(0) - 97, r = h - Number(target.slice(1));
    box(X(c) + 4, Y(r) + 4, X(c + 1) - 4, Y(r + 1) - 4, 150);
  }
  for (let k = 0; k <= w; ++k) box(X(k), Y(0), X(k) + 1, Y(h) + 1, 0);
  for (let k = 0; k <= h; ++k) box(X(0), Y(k), X(w) + 1, Y(k) + 1, 0);
  box(X(0) - 2, Y(0) - 2, X(w) + 3, Y(0) + 3, 0);
  box(X(0) - 2, Y(h) - 2, X(w) + 3, Y(h) + 3, 0);
  box(X(0) - 2, Y(0) - 2, X(0) + 3, Y(h) + 3, 0);
  box(X(w) - 2, Y(0) - 2, X(w) + 3, Y(h) + 3, 0);
  for (const wall of walls) {
    const [a, b] = [wall.slice(0, 2), wall.slice(2)];
    const ca = a.charCodeAt(0) - 97, cb = b.charCodeAt(0) - 97;
    const ra = h - Number(a.slice(1)), rb = h - Number(b.slice(1));
    if (ca === cb) {
      const y = Y(Math.max(ra, rb));
      box(X(ca) - 2, y - 2, X(ca + 1) + 3, y + 3, 0);
    } else {
      const x = X(Math.max(ca, cb));
      box(x - 2, Y(ra) - 2, x + 3, Y(ra + 1) + 3, 0);
    }
  }
  return { width, height, pixels: px };
}
