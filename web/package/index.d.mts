// The JavaScript interface of the "morvane" package: the same in Node
// (index.mjs, the engine in this process; index.cjs for require()) and in a
// page or a bundle (browser.mjs, the engine in a Web Worker).

export interface EngineOptions {
  /** Node: receives each line of the error channel (default: standard error). */
  onError?: (line: string) => void;
  /**
   * Node: the most memory in megabytes the engine may grow to, 32 to 2048
   * (default 2048); a "Hash" it cannot hold fails as on a machine short of memory.
   */
  maxMemoryMB?: number;
  /**
   * Browser: where morvane.js is served, the engine's files beside it
   * (default: this package's own, wherever a bundler put them).
   */
  workerUrl?: string | URL;
  /**
   * Which engine runs: 'threads' (the search on a thread of its own; needs a
   * cross-origin isolated page in a browser) or 'single' (one thread, for
   * pages without isolation). Default: 'threads' under Node; in a browser
   * 'threads' where the page is cross-origin isolated, else 'single'.
   */
  build?: 'threads' | 'single';
}

export declare class Engine {
  /** The first line the engine wrote, "Morvane. A UCI chess engine by ...". */
  readonly banner: string;
  /** Resolves with the exit status once the engine has ended (0 in a page). */
  readonly exited: Promise<number>;
  /** Sends one UCI command ("uci", "position startpos moves e2e4", ...); throws once the engine has ended. */
  send(line: string): void;
  /** Ends the input, as closing standard input does: the engine then quits. */
  end(): void;
  /** Calls back with every line from now on; the returned function stops it. */
  onLine(callback: (line: string) => void): () => void;
  /** Every line from now on, until the engine ends or the loop breaks. */
  lines(): AsyncIterableIterator<string>;
  /** The first line from now on that starts with `prefix`; rejected once the engine has ended or after `timeout` ms. */
  waitFor(prefix: string, options?: { timeout?: number }): Promise<string>;
  /** Sends "go" with these limits ("depth 12", "movetime 500") and resolves with the best move. */
  go(limits?: string): Promise<string>;
  /** Sends "quit" and resolves with the exit status. */
  quit(): Promise<number>;
}

/** Starts an engine; resolves once it has written its banner. */
export declare function createEngine(options?: EngineOptions): Promise<Engine>;
