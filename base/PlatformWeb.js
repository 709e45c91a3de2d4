// The JavaScript side of base/PlatformWeb.cpp, linked into both web builds.
mergeInto(LibraryManager.library, {
  $morvaneText: {},
  // One line as the engine wrote it. In the threaded build it runs where the
  // module was loaded (the Worker or Node's thread), in the order written.
  morvane_write_line__deps: ['$morvaneText'],
  morvane_write_line__proxy: 'sync',
  morvane_write_line__sig: 'viii',
  morvane_write_line: function (stream, text, length) {
    // A copy: a decoder may not read shared memory.
    if (!morvaneText.decoder) morvaneText.decoder = new TextDecoder();
    const line = morvaneText.decoder.decode(HEAPU8.slice(text, text + length));
    if (stream === 2) err(line);
    else out(line);
  },

  // The one-threaded build's waits, each an Asyncify pause of the engine.
  // One pass of the event loop, so that messages and standard input sent
  // meanwhile arrive: a message to itself in a Worker, setImmediate under
  // Node (never setTimeout, which browsers hold back to 4 ms when nested).
  $morvaneTurn: function (resume) {
    if (typeof setImmediate === 'function') {
      setImmediate(resume);
      return;
    }
    if (!morvaneTurn.channel) {
      morvaneTurn.channel = new MessageChannel();
      morvaneTurn.channel.port1.onmessage = () => morvaneTurn.resume();
    }
    morvaneTurn.resume = resume;
    morvaneTurn.channel.port2.postMessage(0);
  },
  morvane_host_turn__deps: ['$morvaneTurn'],
  morvane_host_turn__sig: 'v',
  morvane_host_turn: function () {
    Asyncify.handleSleep((resume) => morvaneTurn(resume));
  },
  // Until morvane_input or morvane_close_input hands over text.
  $morvaneInputWaiter: null,
  morvane_wait_for_input__deps: ['$morvaneInputWaiter'],
  morvane_wait_for_input__sig: 'v',
  morvane_wait_for_input: function () {
    Asyncify.handleSleep((resume) => {
      morvaneInputWaiter = resume;
    });
  },
  // Called inside morvane_input: the engine resumes once that call is over.
  morvane_input_arrived__deps: ['$morvaneInputWaiter', '$morvaneTurn'],
  morvane_input_arrived__sig: 'v',
  morvane_input_arrived: function () {
    const resume = morvaneInputWaiter;
    morvaneInputWaiter = null;
    if (resume) morvaneTurn(resume);
  },
  // The end of main in the one-threaded build, whose return reaches no one.
  morvane_exit__sig: 'vi',
  morvane_exit: function (status) {
    quit_(status, new ExitStatus(status));
  },
});
