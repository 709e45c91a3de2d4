// A chess clock: two times in milliseconds, one running, an increment
// added to the side that has just moved.
export class ChessClock {
  constructor(baseMs, incrementMs) {
    this.remaining = { w: baseMs, b: baseMs };
    this.increment = incrementMs;
    this.running = null;
    this.since = 0;
  }

  // Starts the side's time (stopping the other's without an increment).
  start(side) {
    this.#settle();
    this.running = side;
    this.since = performance.now();
  }

  // The side to move has moved: its time stops, it gets the increment, the
  // other side's time starts.
  switchAfterMove(mover) {
    this.#settle();
    this.remaining[mover] += this.increment;
    this.running = mover === 'w' ? 'b' : 'w';
    this.since = performance.now();
  }

  stop() {
    this.#settle();
    this.running = null;
  }

  // The side's time left now.
  left(side) {
    const ticking = side === this.running ? performance.now() - this.since : 0;
    return Math.max(0, this.remaining[side] - ticking);
  }

  #settle() {
    if (this.running === null) return;
    const now = performance.now();
    this.remaining[this.running] = Math.max(0, this.remaining[this.running] - (now - this.since));
    this.since = now;
  }
}

// "4:59", "0:07.3" under ten seconds.
export function clockText(ms) {
  const tenths = Math.floor(ms / 100);
  const minutes = Math.floor(tenths / 600);
  const seconds = Math.floor(tenths / 10) % 60;
  if (ms < 10000) return `${minutes}:${String(seconds).padStart(2, '0')}.${tenths % 10}`;
  return `${minutes}:${String(seconds).padStart(2, '0')}`;
}
