// A chess clock: two times in milliseconds, one running, an increment
// added to the side that has just moved. As over the board online, each
// side's first move is free: no time runs until both have moved once.
export class ChessClock {
  constructor(baseMs, incrementMs) {
    this.base = baseMs;
    this.remaining = { w: baseMs, b: baseMs };
    this.increment = incrementMs;
    this.running = null;
    this.since = 0;
    this.moves = 0;
  }

  // The side to move has moved: its time stops, it gets the increment, the
  // other side's time starts (from the second move of the game on).
  switchAfterMove(mover, now = performance.now()) {
    this.#settle(now);
    const timed = this.moves >= 2;
    ++this.moves;
    if (timed) this.remaining[mover] += this.increment;
    this.running = this.moves >= 2 ? other(mover) : null;
    this.since = now;
  }

  // Goes on with `side` to move after a pause (a take-back, a stop): no
  // time runs until the first moves are made.
  resume(side, now = performance.now()) {
    this.#settle(now);
    this.running = this.moves >= 2 ? side : null;
    this.since = now;
  }

  stop(now = performance.now()) {
    this.#settle(now);
    this.running = null;
  }

  // The side's time left now.
  left(side, now = performance.now()) {
    const ticking = side === this.running ? now - this.since : 0;
    return Math.max(0, this.remaining[side] - ticking);
  }

  // The side whose time has run out, or null.
  flagged(now = performance.now()) {
    return this.running !== null && this.left(this.running, now) === 0 ? this.running : null;
  }

  #settle(now) {
    if (this.running === null) return;
    this.remaining[this.running] = Math.max(0, this.remaining[this.running] - (now - this.since));
    this.since = now;
  }
}

export const other = (side) => (side === 'w' ? 'b' : 'w');

// "4:59", "0:07.3" under ten seconds, "1:02:03" from an hour on.
export function clockText(ms) {
  const tenths = Math.floor(Math.max(0, ms) / 100);
  const hours = Math.floor(tenths / 36000);
  const minutes = Math.floor(tenths / 600) % 60;
  const seconds = Math.floor(tenths / 10) % 60;
  const ss = String(seconds).padStart(2, '0');
  if (hours > 0) return `${hours}:${String(minutes).padStart(2, '0')}:${ss}`;
  if (ms < 10000) return `${minutes}:${ss}.${tenths % 10}`;
  return `${minutes}:${ss}`;
}
