// require('morvane') under Node: the API is asynchronous, so the ES module
// (index.mjs) is loaded by the first call; import() works from CommonJS on
// every Node the package supports.
'use strict';

exports.createEngine = (options) => import('./index.mjs').then((api) => api.createEngine(options));
