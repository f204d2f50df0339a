// Peer for the .xlsx/.ods/.csv benchmark: SheetJS reads the file and makes
// the text of every cell (sheet_to_csv of each sheet), written to stdout.
// Usage: NODE_PATH=... node sheetjs_peer.js FILE
const XLSX = require("xlsx");
const workbook = XLSX.readFile(process.argv[2], { dense: true });
for (const name of workbook.SheetNames) process.stdout.write(XLSX.utils.sheet_to_csv(workbook.Sheets[name]));
