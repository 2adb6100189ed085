// Reads the headless program's screenshots: 8-bit palette PNG files, as RGBA pixels.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the per-row filters of a one-byte-a-pixel image.
function unfilter(data, width, height) {
  const out = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const type = data[y * (width + 1)];
    const row = data.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? out[y * width + x - 1] : 0;
      const up = y > 0 ? out[(y - 1) * width + x] : 0;
      const upLeft = x > 0 && y > 0 ? out[(y - 1) * width + x - 1] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][type];
      if (predictor === undefined) throw new Error(`PNG row filter ${type} is unknown`);
      out[y * width + x] = (row[x] + predictor) & 0xff;
    }
  }
  return out;
}

// { width, height, rgba } of a PNG file with an 8-bit palette and no interlacing.
export function readPalettePng(path) {
  const file = readFileSync(path);
  let at = 8, width = 0, height = 0, palette = null;
  const idat = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at), type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0)
        throw new Error(`${path} is not an 8-bit palette PNG without interlacing`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const indices = unfilter(inflateSync(Buffer.concat(idat)), width, height);
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < indices.length; ++i) {
    palette.copy(rgba, i * 4, indices[i] * 3, indices[i] * 3 + 3);
    rgba[i * 4 + 3] = 255;
  }
  return { width, height, rgba };
}
