// One engine's lines, whatever carries them (a Web Worker in a page, the
// WebAssembly module inside Node): commands out, the engine's lines to every
// listener, and the waits a program built on UCI needs.

export class Engine {
  #write;
  #end;
  #listeners = new Set();
  #waiters = new Set();
  #exitStatus = null;
  #resolveExit;

  // write(text) hands the engine command text, end() closes its input.
  constructor(write, end) {
    this.#write = write;
    this.#end = end;
    this.exited = new Promise((resolve) => {
      this.#resolveExit = resolve;
    });
  }

  // One command; a line break is added.
  send(line) {
    if (this.#exitStatus !== null) throw new Error('the engine has ended');
    this.#write(`${line}\n`);
  }

  // Ends the input, as closing standard input does: the engine quits once
  // it has read everything sent before.
  end() {
    if (this.#exitStatus === null) this.#end();
  }

  // Calls back with every line from now on; returns the function that stops it.
  onLine(callback) {
    this.#listeners.add(callback);
    return () => this.#listeners.delete(callback);
  }

  // Every line from now on, until the engine ends or the loop breaks.
  lines() {
    const queue = [];
    let wake = null;
    const stop = this.onLine((line) => {
      queue.push(line);
      if (wake) wake();
    });
    this.exited.then(() => {
      if (wake) wake();
    });
    const next = async () => {
      while (queue.length === 0 && this.#exitStatus === null) {
        await new Promise((resolve) => {
          wake = resolve;
        });
        wake = null;
      }
      if (queue.length > 0) return { value: queue.shift(), done: false };
      stop();
      return { value: undefined, done: true };
    };
    return {
      next,
      return: async () => {
        stop();
        queue.length = 0;
        return { value: undefined, done: true };
      },
      [Symbol.asyncIterator]() {
        return this;
      },
    };
  }

  // The first line from now on that starts with `prefix`; rejected when the
  // engine has ended or ends first or, with a timeout in milliseconds, when none comes in time.
  waitFor(prefix, { timeout } = {}) {
    return new Promise((resolve, reject) => {
      if (this.#exitStatus !== null) {
        reject(new Error(`the engine has ended (status ${this.#exitStatus})`));
        return;
      }
      let timer = null;
      const waiter = { prefix, resolve, reject, clear: () => clearTimeout(timer) };
      if (timeout !== undefined) {
        timer = setTimeout(() => {
          this.#waiters.delete(waiter);
          reject(new Error(`no "${prefix}" within ${timeout} ms`));
        }, timeout);
      }
      this.#waiters.add(waiter);
    });
  }

  // "go" with the given limits ("depth 12", "movetime 500", "wtime ..."):
  // resolves with the move of its "bestmove" line.
  async go(limits = '') {
    const reply = this.waitFor('bestmove');
    this.send(limits ? `go ${limits}` : 'go');
    return (await reply).split(' ')[1];
  }

  // Sends "quit" and resolves with the exit status once the engine has ended.
  quit() {
    if (this.#exitStatus === null) this.send('quit');
    return this.exited;
  }

  // The carrier's side: a line from the engine.
  receive(line) {
    for (const waiter of [...this.#waiters]) {
      if (line.startsWith(waiter.prefix)) {
        this.#waiters.delete(waiter);
        waiter.clear();
        waiter.resolve(line);
      }
    }
    for (const callback of [...this.#listeners]) callback(line);
  }

  // The carrier's side: the engine has ended with this status.
  finish(status, reason) {
    if (this.#exitStatus !== null) return;
    this.#exitStatus = status;
    for (const waiter of this.#waiters) {
      waiter.clear();
      waiter.reject(reason ?? new Error(`the engine ended with status ${status}`));
    }
    this.#waiters.clear();
    this.#resolveExit(status);
  }
}
