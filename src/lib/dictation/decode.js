// Recorded audio to 16 kHz mono samples, with a plain WAV reader as the fallback.

export const STT_SAMPLE_RATE = 16000;

function bytesOf(data) {
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  throw new TypeError('decode: expected bytes');
}

const tag = (v, at) => String.fromCharCode(v.getUint8(at), v.getUint8(at + 1), v.getUint8(at + 2), v.getUint8(at + 3));

// 16-bit PCM from the "data" chunk; no resampling, so it expects 16 kHz mono.
export function readWavPcm16(data) {
  const u8 = bytesOf(data);
  const v = new DataView(u8.buffer, u8.byteOffset, u8.byteLength);
  let at = 12;
  while (at + 8 <= v.byteLength) {
    const id = tag(v, at);
    const size = v.getUint32(at + 4, true);
    const body = at + 8;
    if (id === 'data') {
      const n = Math.floor(Math.min(size, v.byteLength - body) / 2);
      const out = new Float32Array(n);
      for (let i = 0; i < n; i++) out[i] = v.getInt16(body + i * 2, true) / 32768;
      return out;
    }
    at = body + size + (size % 2);
  }
  throw new Error('no data chunk');
}

// `audio` supplies makeContext() (an AudioContext) and makeOffline(channels, length, rate).
export function makeDecodeTo16kMono(audio = {}) {
  return async function decodeTo16kMono(data) {
    const u8 = bytesOf(data);
    try {
      const ctx = audio.makeContext();
      let decoded;
      try {
        decoded = await ctx.decodeAudioData(u8.slice().buffer);
      } finally {
        try { await ctx.close?.(); } catch {}
      }
      const length = Math.max(1, Math.ceil(decoded.duration * STT_SAMPLE_RATE));
      const off = audio.makeOffline(1, length, STT_SAMPLE_RATE);
      const src = off.createBufferSource();
      src.buffer = decoded;
      src.connect(off.destination);
      src.start(0);
      const rendered = await off.startRendering();
      return rendered.getChannelData(0);
    } catch {
      return readWavPcm16(u8);
    }
  };
}

export function browserAudio(g = globalThis) {
  const AC = g.AudioContext || g.webkitAudioContext;
  return {
    makeContext: () => new AC(),
    makeOffline: (ch, len, rate) => new g.OfflineAudioContext(ch, len, rate),
  };
}
