#!/usr/bin/env node
// The one-threaded build (the one pages without cross-origin isolation get)
// as a UCI command, otherwise exactly bin/morvane.js.
'use strict';

require('./morvane.js').main('single');
