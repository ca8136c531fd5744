// The share link's part after "#task=": the task file's JSON text as UTF-8 in base64url
// (RFC 4648, section 5), padding left out. Decoding takes it with or without padding and gives
// null for anything that is not such a text; the task file reader judges the text itself.
export function encodeShare(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export function decodeShare(part) {
  let s = part;
  try {
    s = decodeURIComponent(part);
  } catch {
    return null;
  }
  if (!/^[A-Za-z0-9_-]*={0,2}$/.test(s) || s.length === 0) return null;
  s = s.replace(/=+$/, '');
  if (s.length % 4 === 1) return null;
  try {
    const binary = atob(s.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return null;
  }
}
