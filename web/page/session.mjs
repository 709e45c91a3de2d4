// The page's one engine, one search at a time: a new search first stops
// the one running and waits for its "bestmove", so no reply is ever taken
// for the wrong position.
export class EngineSession {
  #engine;
  #running = null;
  #onInfo = null;
  // Counts requests: a search asked for while another was being stopped
  // starts only if nothing newer was asked for meanwhile.
  #generation = 0;

  constructor(engine) {
    this.#engine = engine;
    engine.onLine((line) => {
      if (this.#onInfo && line.startsWith('info depth ') && line.includes(' pv ')) this.#onInfo(line);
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

  // Searches `moves` (UCI moves) played from `fen` under the "go" limits;
  // onInfo gets each iteration's info line. Resolves with the best move, or
  // null when the search was cancelled.
  async search(fen, moves, limits, onInfo) {
    const generation = ++this.#generation;
    await this.#stopRunning();
    if (generation !== this.#generation || this.#running) return null;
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
