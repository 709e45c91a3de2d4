export default {
  // The dev server's page must be cross-origin isolated, like any page of the engine.
  server: {
    headers: {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    },
  },
  // Served as it is, the package finds its Worker and engine beside itself.
  optimizeDeps: { exclude: ['morvane'] },
};
