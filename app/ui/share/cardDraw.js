// The share card: a dark branded image drawn on a 2D canvas context from a quote, a number or a title.

export const CARD_SIZES = Object.freeze({
  square: { w: 1080, h: 1080, label: '1:1' },
  portrait: { w: 1080, h: 1350, label: '4:5' },
  story: { w: 1080, h: 1920, label: '9:16' },
  link: { w: 1200, h: 627, label: 'Link' },
});
export const TEMPLATES = [['quote', 'Quote'], ['stat', 'Stat'], ['title', 'Title']];
export const ACCENTS = [['#2dd4bf', 'Teal'], ['#22d3ee', 'Cyan'], ['#818cf8', 'Violet'], ['#f59e0b', 'Amber'], ['#fb7185', 'Rose']];
export const CARD_FONTS = ['700 40px "Space Grotesk"', '600 40px "Space Grotesk"', '500 40px "Inter"', '600 40px "Inter"'];

const font = (weight, px, family) => weight + ' ' + px + 'px "' + family + '", system-ui, sans-serif';
const DISPLAY = 'Space Grotesk';
const BODY = 'Inter';

// Words added to a line while it fits in max; a word wider than max stands alone.
export function wrapLines(ctx, text, max) {
  const words = String(text ?? '').split(/\s+/).filter(Boolean);
  const lines = [];
  let line = '';
  for (const w of words) {
    const next = line ? line + ' ' + w : w;
    if (line && ctx.measureText(next).width > max) {
      lines.push(line);
      line = w;
    } else {
      line = next;
    }
  }
  if (line) lines.push(line);
  return lines;
}

// The layout of one card, drawn on ctx: {W, H, template, accent, main, sub, footer}.
export function drawCard(ctx, { W, H, template = 'quote', accent = ACCENTS[0][0], main = '', sub = '', footer = '' }) {
  const k = W / 1080;
  const pad = Math.round(0.085 * W);
  const footY = H - 0.9 * pad;
  const max = W - 2 * pad;
  const px = (n) => Math.round(n * k);
  const limit = footer ? footY - 2 * 26 * k : H - pad;
  ctx.textAlign = 'left';
  ctx.textBaseline = 'alphabetic';

  ctx.fillStyle = '#04060c';
  ctx.fillRect(0, 0, W, H);
  const glow = ctx.createRadialGradient(0.15 * W, 0.1 * H, 0, 0.15 * W, 0.1 * H, 0.75 * Math.max(W, H));
  glow.addColorStop(0, accent + '2e');
  glow.addColorStop(1, accent + '00');
  ctx.fillStyle = glow;
  ctx.fillRect(0, 0, W, H);

  const lines = (text, f) => {
    ctx.font = f;
    return wrapLines(ctx, text, max);
  };
  const put = (list, x, y0, lh) => list.forEach((l, i) => ctx.fillText(l, x, y0 + i * lh));

  if (template === 'stat') {
    const lh = 200 * k;
    const small = sub ? lines(sub, font(500, px(42), BODY)) : [];
    const big = lines(main, font(700, px(190), DISPLAY));
    let first = (H - big.length * lh - (sub ? 80 * k : 0)) / 2 + 0.75 * lh;
    const subAt = () => first + big.length * lh - 0.35 * lh + 70 * k;
    // on short cards the sub line would run into the footer: the block moves up, never above the padding
    const bottom = subAt() + (small.length - 1) * 54 * k;
    if (small.length && bottom > limit) first = Math.max(pad + 0.75 * lh - 40 * k, first - (bottom - limit));
    ctx.fillStyle = accent;
    ctx.font = font(700, px(190), DISPLAY);
    put(big, pad, first, lh);
    if (small.length) {
      ctx.font = font(500, px(42), BODY);
      ctx.fillStyle = '#e2e8f0';
      put(small, pad, subAt(), 54 * k);
    }
  } else if (template === 'title') {
    if (sub) {
      ctx.font = font(600, px(30), BODY);
      ctx.fillStyle = accent;
      ctx.fillText(sub.toUpperCase(), pad, pad + 40 * k);
    }
    const lh = 96 * k;
    const head = lines(main, font(700, px(76), DISPLAY));
    const first = (H - head.length * lh) / 2 + 0.55 * lh;
    ctx.fillStyle = '#ffffff';
    put(head, pad, first, lh);
    ctx.fillStyle = accent;
    ctx.fillRect(pad, first + head.length * lh - 0.35 * lh + 26 * k, 140 * k, 10 * k);
  } else {
    ctx.font = font(700, px(200), DISPLAY);
    ctx.fillStyle = accent;
    ctx.fillText('“', pad - 10 * k, pad + 150 * k);
    const lh = 84 * k;
    const body = lines(main, font(600, px(64), DISPLAY));
    let first = Math.max(pad + 220 * k, (H - body.length * lh) / 2 + 0.6 * lh);
    const subAt = () => first + body.length * lh + 20 * k;
    // as for stats: clear of the footer, the first line never above the quote mark's baseline
    if (sub && subAt() > limit) first = Math.max(pad + 150 * k, first - (subAt() - limit));
    ctx.fillStyle = '#ffffff';
    put(body, pad, first, lh);
    if (sub) {
      ctx.font = font(500, px(34), BODY);
      ctx.fillStyle = '#9fb3c8';
      ctx.fillText('— ' + sub, pad, subAt());
    }
  }

  if (footer) {
    ctx.font = font(500, px(26), BODY);
    ctx.fillStyle = '#717d99';
    ctx.fillText(footer, pad, footY);
  }
  return { k, pad, footY };
}

// "name · host" of the blog, either alone when only one is set.
export function cardFooter(name, origin) {
  let host = '';
  try { host = origin ? new URL(origin).host : ''; } catch {}
  return [String(name ?? '').trim(), host].filter(Boolean).join(' · ');
}
