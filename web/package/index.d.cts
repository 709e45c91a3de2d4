// The declarations for require('morvane'): the same API as index.d.mts
// (one Engine class; its value is reached through createEngine()).
import type { Engine, EngineOptions } from './index.mjs';

export type { Engine, EngineOptions };

/** Starts an engine; resolves once it has written its banner. */
export declare function createEngine(options?: EngineOptions): Promise<Engine>;
