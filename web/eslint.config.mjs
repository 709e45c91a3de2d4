// The one lint configuration for the project's JavaScript: web/ (the
// package, the page, their tests and benchmarks) and the few tools outside
// it. scripts/format.sh runs it from the repository's root; `npm run lint`
// here runs it over web/. Formatting is Prettier's (.prettierrc.json), so
// only rules that find faults are on: ESLint's recommended set.
import js from '@eslint/js';
import globals from 'globals';

export default [
  {
    ignores: ['**/node_modules/', '**/dist/', 'build*/', '**/build*/', 'fuzz-out*/', 'before-src/'],
  },
  js.configs.recommended,
  {
    files: ['**/*.{js,mjs,cjs}'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: { ...globals.node },
    },
    rules: {
      // An unused argument often names what a callback is given.
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
    },
  },
  {
    files: ['**/*.cjs'],
    languageOptions: { sourceType: 'commonjs' },
  },
  {
    // What runs in a page or a Worker, or is handed to a browser to run.
    files: ['**/page/**', '**/package/**', '**/examples/**', '**/test/**', '**/bench/**'],
    languageOptions: { globals: { ...globals.browser, ...globals.worker } },
  },
  {
    // An emscripten JavaScript library: a script with the linker's globals.
    files: ['base/PlatformWeb.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        ...globals.worker,
        // The library's own $-prefixed objects and the runtime's names.
        morvaneText: 'readonly',
        morvaneTurn: 'readonly',
        morvaneInputWaiter: 'writable',
        quit_: 'readonly',
        ExitStatus: 'readonly',
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        HEAPU8: 'readonly',
        HEAP8: 'readonly',
        HEAP32: 'readonly',
        Module: 'readonly',
        err: 'readonly',
        out: 'readonly',
        Asyncify: 'readonly',
      },
    },
  },
];
