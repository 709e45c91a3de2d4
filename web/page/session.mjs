// The page's one engine, one search at a time: a new search first stops
// the one running and waits for its "bestmove", so no reply is ever taken
// for the wrong position.
import { parseInfo } from './analysis.mjs';

// A legal position without a legal move: what the engine keeps when it
// refuses the FEN sent after it, so that its search then answers "(none)".
const NO_MOVE_FEN = 'k7/2Q5/1K6/8/8/8/8/8 b - - 0 1';

// The options a search may set, at the values a search that names none
// gets (the engine's own defaults, so that nothing is sent for them).
const SEARCH_OPTIONS = { MultiPV: 1 };

export class EngineSession {
  #engine;
  #running = null;
  #onInfo = null;
  // Counts requests: a search asked for while another was being stopped
  // starts only if nothing newer was asked for meanwhile.
  #generation = 0;
  // The values the engine has of SEARCH_OPTIONS.
  #options = { ...SEARCH_OPTIONS };

  constructor(engine) {
    this.#engine = engine;
    engine.onLine((line) => {
      const info = this.#onInfo && parseInfo(line);
      if (info) this.#onInfo(info);
    });
  }

  // Answered "readyok" only once the engine has read everything sent before.
  ready() {
    const reply = this.#engine.waitFor('readyok');
    this.#engine.send('isready');
    return reply;
  }

  newGame() {
    this.#engine.send('ucinewgame');
  }

  // Sends "setoption" lines; only while no search runs, as the protocol asks.
  configure(commands) {
    for (const command of commands) this.#engine.send(command);
  }

  // Searches `moves` (UCI moves) played from `fen` under the "go" limits;
  // onInfo gets each iteration's parsed info line. `options` sets search
  // options (`{ MultiPV: 3 }`); those of SEARCH_OPTIONS it leaves out go
  // back to their defaults.
  // Resolves with the best move, or null when the search was cancelled.
  async search(fen, moves, limits, onInfo, options = {}) {
    const generation = ++this.#generation;
    await this.#stopRunning();
    if (generation !== this.#generation || this.#running) return null;
    // Set while the engine is idle, only when changed.
    for (const [name, value] of Object.entries({ ...SEARCH_OPTIONS, ...options })) {
      if (this.#options[name] === value) continue;
      this.#engine.send(`setoption name ${name} value ${value}`);
      this.#options[name] = value;
    }
    const job = { cancelled: false };
    const position = moves.length > 0 ? `position fen ${fen} moves ${moves.join(' ')}` : `position fen ${fen}`;
    this.#engine.send(position);
    const reply = this.#engine.waitFor('bestmove');
    this.#onInfo = onInfo;
    this.#engine.send(`go ${limits}`);
    job.done = reply.then((line) => line.split(' ')[1]);
    this.#running = job;
    const move = await job.done;
    if (this.#running === job) {
      this.#running = null;
      this.#onInfo = null;
    }
    return job.cancelled ? null : move;
  }

  // Whether the engine takes `fen` (one with legal moves) as its position:
  // it answers a refused one on standard error, which a page cannot read,
  // and keeps the position it had. Null when cancelled meanwhile.
  async accepts(fen) {
    ++this.#generation;
    await this.#stopRunning();
    this.#engine.send(`position fen ${NO_MOVE_FEN}`);
    const move = await this.search(fen, [], 'depth 1', null);
    return move === null ? null : move !== '(none)';
  }

  // Tells the engine to play now: the running search ends with its best move so far.
  moveNow() {
    if (this.#running) this.#engine.send('stop');
  }

  // Stops the running search and drops its result, and any search asked
  // for and not yet started; resolves once the engine is idle.
  cancel() {
    ++this.#generation;
    return this.#stopRunning();
  }

  async #stopRunning() {
    const job = this.#running;
    if (!job) return;
    job.cancelled = true;
    this.#engine.send('stop');
    await job.done;
    if (this.#running === job) this.#running = null;
  }

  get searching() {
    return this.#running !== null;
  }
}
