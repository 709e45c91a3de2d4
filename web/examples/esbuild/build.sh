npx esbuild app.js --bundle --format=esm --outdir=dist
cp node_modules/morvane/morvane* dist/
