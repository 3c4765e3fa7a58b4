// Video fixtures: a real clip recorded in Chromium (a canvas through MediaRecorder, WebM), the same
// clip tagged as HEVC in its last bytes (an EBML Void element holding "hvcC"), and bytes no browser decodes.

// A WebM clip of at least `seconds`, drawn frame by frame on a canvas in the page; the drawing goes on until
// the encoder has delivered pictures (on a busy machine it starts late), not just the file's header.
export async function recordClip(page, seconds = 2) {
  const b64 = await page.evaluate(async (ms) => {
    const c = document.createElement('canvas');
    c.width = 320;
    c.height = 180;
    const g = c.getContext('2d');
    const stream = c.captureStream(30);
    const rec = new MediaRecorder(stream, { mimeType: 'video/webm' });
    const parts = [];
    let delivered = 0;
    rec.ondataavailable = (e) => { parts.push(e.data); delivered += e.data.size; };
    const done = new Promise((r) => { rec.onstop = r; });
    let t0 = performance.now();
    let running = true;
    const draw = () => {
      const t = (performance.now() - t0) / ms;
      g.fillStyle = 'rgb(' + Math.round(255 * t) + ',80,160)';
      g.fillRect(0, 0, 320, 180);
      g.fillStyle = '#fff';
      g.fillRect(20 + t * 260, 70, 40, 40);
      if (running) requestAnimationFrame(draw);
    };
    rec.start(100);
    t0 = performance.now();
    draw();
    // the clip's length: it records for ms of the page's time
    await new Promise((r) => setTimeout(r, ms));
    while (delivered < 4096) await new Promise((r) => rec.addEventListener('dataavailable', r, { once: true }));
    running = false;
    rec.stop();
    await done;
    const bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }, seconds * 1000);
  return Buffer.from(b64, 'base64');
}

// The clip grown past 256 KiB by a trailing Void element whose bytes hold the HEVC box name.
export function hevcTagged(clip, pad = 400 * 1024) {
  const data = Buffer.alloc(pad, 0x20);
  data.write('hvcC', pad - 64, 'latin1');
  const size = Buffer.alloc(8);
  size.writeBigUInt64BE(BigInt(pad));
  size[0] = 0x01; // an eight-byte EBML size
  return Buffer.concat([clip, Buffer.from([0xec]), size, data]);
}

export const undecodable = () => Buffer.concat([Buffer.from('\0\0\0\x18ftypmp42', 'latin1'), Buffer.alloc(4096, 0x5a)]);

// Width and height of a baseline or progressive JPEG, from its start-of-frame segment.
export function jpegSize(buf) {
  for (let i = 2; i < buf.length - 9;) {
    if (buf[i] !== 0xff) return null;
    const marker = buf[i + 1];
    const len = buf.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xc2) return { height: buf.readUInt16BE(i + 5), width: buf.readUInt16BE(i + 7) };
    i += 2 + len;
  }
  return null;
}
