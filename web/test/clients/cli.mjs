// The command line of the Node tools, read one way: -h or --help prints the
// tool's opening comment and exits 0, an argument the tool does not take is
// refused with status 2 before anything starts, and opt/has read the rest.
import { existsSync, readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { fileURLToPath } from 'node:url';

// The leading `//` block of a file, without the comment marks.
export function openingComment(file) {
  const lines = [];
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    if (!line.startsWith('//')) break;
    lines.push(line.replace(/^\/\/ ?/, ''));
  }
  return lines.join('\n');
}

// `values`: the options that take a value (--games 20); `flags`: those that
// stand alone (--log); `files`: how many plain arguments it takes (read as
// `rest`, each an existing file). `url`: the tool's import.meta.url.
export function commandLine(url, { values = [], flags = [], files = 0 } = {}, argv = process.argv.slice(2)) {
  const file = fileURLToPath(url);
  if (argv.includes('-h') || argv.includes('--help')) {
    console.log(openingComment(file));
    process.exit(0);
  }
  const rest = [];
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].startsWith('--') ? argv[i].slice(2) : null;
    if (name !== null && values.includes(name) && i + 1 < argv.length) ++i;
    else if (name === null && !argv[i].startsWith('-') && rest.length < files && existsSync(argv[i]))
      rest.push(argv[i]);
    else if (name === null || !flags.includes(name)) {
      console.error(`${basename(file)}: cannot take "${argv[i]}" (--help tells what it takes)`);
      process.exit(2);
    }
  }
  return {
    rest,
    opt: (name, value) => {
      const i = argv.indexOf(`--${name}`);
      return i < 0 ? value : argv[i + 1];
    },
    has: (name) => argv.includes(`--${name}`),
  };
}
